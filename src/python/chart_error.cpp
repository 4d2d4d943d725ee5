/*
 * Turns C++ exceptions into ChartFailure values, and those into sorvo.ChartError instances, and
 * converts paths between Python objects and bytes. A registered translator raises any ChartFailure
 * that escapes a bound function as its ChartError.
 */
#include "python/chart_error.h"

#include <pybind11/stl.h>

#include <sorvo/error.h>

#include "report/error_text.h"
#include "python/values.h"

namespace sorvo::python {

ChartFailure failure_of(const std::exception& error, const std::optional<std::string>& file) {
  const report::Reported reported = report::reported(error);
  ChartFailure failure{reported.kind, reported.argument.value_or(reported.kind), file, std::nullopt, ""};
  if (const auto* e = dynamic_cast<const Error*>(&error)) {
    // A file that the error names itself wins over the one passed in.
    if (e->file()) failure.file = e->file();
    failure.line = e->line();
  }
  failure.shown = failure.file ? report::input_failure(*failure.file, error) : report::format_escaped(error);
  return failure;
}

py::object chart_error(const ChartFailure& failure) {
  // ChartError is looked up in the sorvo package on every call, so that package must be importable
  // at this point.
  const py::object type = py::module_::import("sorvo").attr("ChartError");
  return type(text_object(failure.shown), text_object(failure.kind), text_object(failure.message),
              failure.file ? path_object(*failure.file) : py::object(py::none()), py::cast(failure.line));
}

py::object path_object(const std::string& path) {
  // os.fsdecode keeps undecodable bytes as surrogate escapes, so os.fsencode in path_text gives
  // the same bytes back.
  return py::module_::import("os").attr("fsdecode")(py::bytes(path));
}

std::string path_text(const py::handle& path) {
  std::string text = py::module_::import("os").attr("fsencode")(path).cast<std::string>();
  // The file system would read the name only up to it, as another file's.
  if (text.find('\0') != std::string::npos) throw py::value_error("embedded null byte in a path");
  return text;
}

void register_chart_error() {
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const ChartFailure& failure) {
      const py::object error = chart_error(failure);
      // The exception type comes from the instance itself; exceptions other than ChartFailure fall
      // through to other translators.
      PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
    }
  });
}

}  // namespace sorvo::python
