// sorvo.Tune: a tune imported from a playlist, a text of links, a **jazz
// file or a MusicXML score, with what sorvo-import writes of it: its chart
// file's text and its row of metadata.tsv.
#pragma once

#include <pybind11/pybind11.h>

#include <array>
#include <string>
#include <utility>

#include <sorvo/import.h>
#include <sorvo/table.h>

namespace sorvo::python {

namespace py = pybind11;

class TuneObject {
 public:
  // input is the file the tune was imported from; file its chart file's
  // name, empty for a skipped tune.
  TuneObject(ImportedTune tune, std::string input, std::string file)
      : tune_(std::move(tune)), input_(std::move(input)), file_(std::move(file)) {}

  const ImportedTune& tune() const { return tune_; }
  const std::string& input() const { return input_; }
  const std::string& file() const { return file_; }

 private:
  ImportedTune tune_;
  std::string input_;
  std::string file_;
};

// A column of metadata.tsv, as a Tune's attribute of the same name.
struct MetadataField {
  const char* name;
  ColumnType type;
  py::object (*get)(const TuneObject&);
  const char* doc;
};
extern const std::array<MetadataField, 13> metadata_fields;

void bind_tune(py::module_& module);

// The tunes of the file at path, as Tune objects; raises ChartError.
py::list import_tunes(const py::object& path);

}  // namespace sorvo::python
