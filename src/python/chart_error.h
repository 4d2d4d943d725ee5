// The library's errors as Python's sorvo.ChartError: whatever a chart makes
// the library throw reaches Python as one exception type, with the kind, the
// message, the file and the line.
#pragma once

#include <pybind11/pybind11.h>

#include <exception>
#include <optional>
#include <string>

namespace sorvo::python {

namespace py = pybind11;

// An error as ChartError holds it. Thrown from a bound function, it is
// raised as ChartError.
struct ChartFailure {
  std::string kind;     // "Failure", "Sys_error", ... as sorvo reports it
  std::string message;  // the error's text, or its kind when it has none
  std::optional<std::string> file;
  std::optional<int> line;
  // As sorvo-export reports it, "FILE:LINE: Failure(\"...\")", or without a
  // file as sorvo does, "Failure(\"...\")".
  std::string shown;
};

// What the error is, said of the file when it names none itself.
ChartFailure failure_of(const std::exception& error, const std::optional<std::string>& file);

// Runs the work, turning any exception it throws into a ChartFailure.
template <typename Work>
auto guarded(const std::optional<std::string>& file, Work work) -> decltype(work()) {
  try {
    return work();
  } catch (const std::exception& error) {
    throw failure_of(error, file);
  }
}

// The ChartError instance for the failure.
py::object chart_error(const ChartFailure& failure);

// A file name as Python writes it (os.fsdecode), and as the library reads it
// (os.fsencode of a str, bytes or path-like object).
py::object path_object(const std::string& path);
std::string path_text(const py::handle& path);

// Lets ChartFailure thrown from bound functions be raised as ChartError.
void register_chart_error();

}  // namespace sorvo::python
