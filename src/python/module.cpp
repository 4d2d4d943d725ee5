// sorvo._sorvo: the library for Python. The package sorvo re-exports it
// beside what is written in Python.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sorvo/sorvo.h>

#include "python/analysis_object.h"
#include "python/batch.h"
#include "python/chart_error.h"
#include "python/tune_object.h"
#include "python/values.h"

namespace sorvo::python {
namespace {

py::object outcome_object(Outcome outcome, const std::string& path) {
  // A failure is returned as a ChartError instance, not raised; an analysis is wrapped with its
  // path as its file.
  if (const ChartFailure* failure = std::get_if<ChartFailure>(&outcome)) return chart_error(*failure);
  return py::cast(AnalysisObject(std::get<Analysis>(std::move(outcome)), path));
}

AnalysisObject analyse_text(const py::object& text, const std::optional<py::object>& file) {
  if (!py::isinstance<py::str>(text) && !py::isinstance<py::bytes>(text)) {
    throw py::type_error("a chart's text is str or bytes, not " + py::type::of(text).attr("__name__").cast<std::string>());
  }
  // A str carries any bytes that were not UTF-8 as Python decodes them with
  // surrogateescape; they go back as they were.
  const std::string chart =
      py::isinstance<py::str>(text) ? text.attr("encode")("utf-8", "surrogateescape").cast<std::string>()
                                    : text.cast<std::string>();
  // The file name is converted while the lock is still held, because path_text calls into Python.
  const std::optional<std::string> name = file ? std::optional(path_text(*file)) : std::nullopt;
  // The lock is released only after the text and name are copied into std::string. If guarded
  // throws, the destructor takes the lock back before the ChartFailure reaches pybind11's
  // translator.
  py::gil_scoped_release unlocked;
  // A chart given without a file has no name, so its failure is shown without a file prefix and
  // its rows say "-".
  return AnalysisObject(guarded(name, [&] { return analyse(read_chart(chart)); }), name);
}

AnalysisObject analyse_one_file(const py::object& path) {
  // The path is converted under the lock, like the file name in analyse_text.
  const std::string file = path_text(path);
  py::gil_scoped_release unlocked;
  return AnalysisObject(guarded(file, [&] { return analyse(read_chart_file(file)); }), file);
}

py::list analyse_many(const py::iterable& paths, std::optional<int> threads) {
  // None leaves the thread count to the machine, and zero or a negative count is refused.
  if (threads && *threads < 1) throw py::value_error("threads must be at least 1");
  // A str or bytes is itself iterable, so otherwise it would be taken item by item as many paths.
  if (py::isinstance<py::str>(paths) || py::isinstance<py::bytes>(paths)) {
    throw py::type_error("analyse_files takes a list of paths, not one path");
  }
  std::vector<std::string> files;
  // Every path is converted with the lock held before any analysis starts, so a bad path raises
  // before any work is done.
  for (const py::handle path : paths) files.push_back(path_text(path));
  // hardware_concurrency may report 0, and max raises that to 1.
  const std::size_t count = threads ? static_cast<std::size_t>(*threads) : std::max(1u, std::thread::hardware_concurrency());
  std::vector<Outcome> outcomes;
  {
    py::gil_scoped_release unlocked;
    // The charts are read and analysed on the worker threads while the lock is released.
    outcomes = analyse_files(files, count);
  }
  py::list results;
  // The outcomes follow the order of files, so each result pairs with the path at the same index.
  for (std::size_t i = 0; i < outcomes.size(); ++i) results.append(outcome_object(std::move(outcomes[i]), files[i]));
  return results;
}

}  // namespace
}  // namespace sorvo::python

PYBIND11_MODULE(_sorvo, module) {
  namespace py = pybind11;
  using namespace sorvo::python;
  module.doc() = "The sorvo library's analysis, bound for Python; use it through the package sorvo.";
  bind_values(module);
  bind_analysis(module);
  bind_tune(module);
  register_chart_error();
  // The classes are the package's, where users meet them.
  for (const auto& [name, value] : module.attr("__dict__").cast<py::dict>()) {
    if (py::isinstance<py::type>(value)) value.attr("__module__") = "sorvo";
  }
  // file defaults to None, which reaches analyse_text as an empty optional.
  module.def("analyse", &analyse_text, py::arg("text"), py::arg("file") = py::none(),
             "Analyses the text of a chart file (str, or bytes as a file holds them). file, if given, names the chart "
             "in the rows and in errors. Raises ChartError for text that is no chart or a chart that cannot be "
             "analysed.");
  module.def("analyse_file", &analyse_one_file, py::arg("path"),
             "Analyses the chart file at path (str, bytes or path-like). Raises ChartError, naming the file, when it "
             "cannot be read or analysed.");
  // threads defaults to None, which analyse_many turns into the core count.
  module.def("analyse_files", &analyse_many, py::arg("paths"), py::arg("threads") = py::none(),
             "Analyses many chart files on several threads (by default as many as the machine has cores), without "
             "holding the interpreter lock while the charts are read and analysed. Returns a list in the order of "
             "the paths: each chart's Analysis, or, in the place of a chart that cannot be read or analysed, its "
             "ChartError (returned, not raised), so that one failing chart leaves the others whole. The analyses of "
             "a large collection share blocks of memory of 2 MiB, each let go with the last analysis in it.");
  // This is bound to import_tunes, which is defined alongside the Tune class.
  module.def("import_file", &import_tunes, py::arg("path"),
             "The tunes of the file at path (str, bytes or path-like), as sorvo-import reads them: each tune of an "
             "iReal Pro playlist exported as HTML or of a text holding irealb:// or irealbook:// links, or the one "
             "tune of a **jazz file or of a MusicXML score (.musicxml, .xml or compressed .mxl). Returns a list of "
             "Tune in the input's order, skipped tunes (no chart) included. Raises ChartError naming the file when "
             "it cannot be read (kind 'Sys_error'), is larger than 16 MiB ('Input_too_large'), is of none of these "
             "kinds ('Unknown_input') or is a score that cannot be read ('Unreadable_score').");
  module.def("table_columns", &table_columns, py::arg("items"), py::arg("summary") = false,
             "The rows of the Analysis objects and (Tune, Analysis) pairs among the items (others are passed over) "
             "as columns, one (name, type, values) tuple a column, the type 'text', 'number' or 'decimal', the "
             "tunes' metadata columns last when there are pairs; for to_dataframe().");
  // The view is copied into a std::string so that Python receives a str.
  module.def("version", [] { return std::string(sorvo::version()); }, "The version of the library and its commands.");
}
