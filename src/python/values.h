// The parts of an analysis as read-only Python objects: chords, key regions,
// written chords, readings, groups and arrows. Each class compares, hashes
// and prints by its fields, and its fields are its match arguments.
#pragma once

#include <pybind11/pybind11.h>

#include <sorvo/analysis.h>

namespace sorvo::python {

namespace py = pybind11;

// Adds the classes to the module.
void bind_values(py::module_& module);

// An analysis's parts, each as a tuple in the analysis's order.
py::tuple chord_objects(const Analysis& analysis);
py::tuple region_objects(const Analysis& analysis);
py::tuple written_objects(const Analysis& analysis);
py::tuple group_objects(const Analysis& analysis);
py::tuple arrow_objects(const Analysis& analysis);

// Text from the library as a Python string: valid UTF-8 as it is, any other
// byte read as Latin-1, as the export writes it.
py::str text_object(std::string_view text);

}  // namespace sorvo::python
