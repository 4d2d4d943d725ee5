// sorvo.Analysis: one chart's analysis, as typed parts and as the commands
// write it (the text of sorvo, the rows and summary of sorvo-export).
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <utility>

#include <sorvo/analysis.h>

#include "python/values.h"

namespace sorvo::python {

namespace py = pybind11;

class AnalysisObject {
 public:
  // file names the chart in the rows; none for a chart given as text ("-").
  AnalysisObject(Analysis analysis, std::optional<std::string> file)
      : analysis_(std::move(analysis)), file_(std::move(file)) {}

  const Analysis& analysis() const { return analysis_; }
  const std::optional<std::string>& file() const { return file_; }
  // The name the rows give the chart: its file, or "-".
  std::string row_file() const { return file_.value_or("-"); }

  // The parts, each made when first asked for.
  py::tuple chords() const { return cached(chords_, chord_objects); }
  py::tuple regions() const { return cached(regions_, region_objects); }
  py::tuple written() const { return cached(written_, written_objects); }
  py::tuple groups() const { return cached(groups_, group_objects); }
  py::tuple arrows() const { return cached(arrows_, arrow_objects); }

 private:
  py::tuple cached(std::optional<py::tuple>& part, py::tuple (*make)(const Analysis&)) const {
    if (!part) part = make(analysis_);
    return *part;
  }

  Analysis analysis_;
  std::optional<std::string> file_;
  mutable std::optional<py::tuple> chords_, regions_, written_, groups_, arrows_;
};

void bind_analysis(py::module_& module);

// The rows of the items that are Analysis objects or (Tune, Analysis) pairs
// (others are passed over) as columns: a (name, type, values) tuple a column,
// the type "text", "number" or "decimal". summary picks the summary rows.
// When a pair (even one whose analysis is not an Analysis) is among the
// items, the tunes' metadata columns follow, None in the rows of an analysis
// alone.
py::list table_columns(const py::iterable& items, bool summary);

}  // namespace sorvo::python
