/*
 * Binds sorvo.Tune, one imported tune, and import_file, which makes Tune objects. import_tunes
 * reads the tunes and names their chart files with the interpreter lock released. It then wraps
 * each tune with the input path and its chart file name. The metadata_fields table gives a column
 * name, type, getter and docstring for each entry. It drives the Tune's attributes, its metadata()
 * dict and the metadata columns that table_columns appends. analyse() analyses the chart held in
 * memory and raises ChartError for a skipped tune.
 */
#include "python/tune_object.h"

#include <pybind11/stl.h>

#include <optional>
#include <vector>

#include <sorvo/analysis.h>
#include <sorvo/error.h>

#include "python/analysis_object.h"
#include "python/chart_error.h"
#include "python/values.h"

namespace sorvo::python {
namespace {

// An unknown value, empty in the table, is None.
py::object text_or_none(const std::string& text) { return text.empty() ? py::none() : py::object(text_object(text)); }
// Absent numbers become None, as empty strings do in text_or_none.
py::object number_or_none(const std::optional<int>& number) { return number ? py::object(py::int_(*number)) : py::none(); }

std::string joined(const std::vector<std::string>& notes) {
  std::string text;
  // The separator goes only between notes: ["a", "b"] gives "a; b", and no notes give "", which
  // the notes field turns into None.
  for (const std::string& note : notes) text += (text.empty() ? "" : "; ") + note;
  return text;
}

AnalysisObject analyse_tune(const TuneObject& object) {
  const ImportedTune& tune = object.tune();
  // The failure names the input, object.input(), because a skipped tune's chart file name is
  // empty.
  if (tune.skipped) throw failure_of(Error(ErrorKind::Failure, *tune.skipped), object.input());
  py::gil_scoped_release unlocked;
  // The analysis runs without the lock. A failure is tagged with the tune's chart file name, which
  // is also the file the Analysis gives in its rows.
  return AnalysisObject(guarded(object.file(), [&] { return analyse(*tune.chart); }), object.file());
}

}  // namespace

// The order of entries gives the order of the attributes, the metadata() keys and the metadata
// columns of table_columns. The unary + turns each captureless lambda into a plain function
// pointer, so all entries share one getter type.
const std::array<MetadataField, 13> metadata_fields = {{
    {"file", ColumnType::Text, +[](const TuneObject& t) { return text_or_none(t.file()); },
     "The name sorvo-import gives the tune's chart file when it imports this input into an empty folder: "
     "'the-gentle-rain.vrel', a name already given among the input's tunes numbered ('blues-2.vrel'); None for a "
     "skipped tune."},
    {"title", ColumnType::Text, +[](const TuneObject& t) { return py::object(text_object(t.tune().name)); },
     "The title, in natural order ('The Gentle Rain'); '' for an untitled score read from standard input."},
    {"composer", ColumnType::Text, +[](const TuneObject& t) { return text_or_none(t.tune().facts.composer); },
     "In reading order, given name first ('John Coltrane' for the source's 'Coltrane, John'), or None."},
    {"year", ColumnType::Number, +[](const TuneObject& t) { return number_or_none(t.tune().facts.year); },
     "The year of composition, or None."},
    {"style", ColumnType::Text, +[](const TuneObject& t) { return text_or_none(t.tune().facts.style); },
     "As the source names it ('Medium Swing'), or None."},
    {"key", ColumnType::Text, +[](const TuneObject& t) { return text_or_none(t.tune().facts.key); },
     "The key the source gives: 'Bb', 'Am'; or None."},
    {"meter", ColumnType::Text, +[](const TuneObject& t) { return text_or_none(t.tune().facts.meter); },
     "The meters as written, in the order first played: '4/4', '3/4, 5/4'; None for a tune without bars."},
    {"tempo", ColumnType::Number, +[](const TuneObject& t) { return number_or_none(t.tune().facts.tempo); },
     "Beats a minute, when the source writes a tempo; else None."},
    {"source", ColumnType::Text, +[](const TuneObject& t) { return path_object(t.tune().facts.source); },
     "The file the tune was imported from, as given; 'standard input' for '-'."},
    {"index", ColumnType::Number, +[](const TuneObject& t) { return py::object(py::int_(t.tune().facts.index)); },
     "The tune's place in its source, from 1."},
    {"bars", ColumnType::Number, +[](const TuneObject& t) { return py::object(py::int_(t.tune().bars)); },
     "The bars played once through; the chart writes each as one bar."},
    {"notes", ColumnType::Text, +[](const TuneObject& t) { return text_or_none(joined(t.tune().notes)); },
     "What could not be carried over, joined by '; ' ('ignored \"u\" after F7'), or None."},
    {"sections", ColumnType::Text, +[](const TuneObject& t) { return text_or_none(sections_text(t.tune().sections)); },
     "The sections the source marks, in the order played, each label with its bars: 'i:4 A:8 A:8 B:8 A:8' (an A "
     "played twice is two; bars before the first mark have an empty label, ':2 A:8'); None when the source marks "
     "none."},
}};

py::list import_tunes(const py::object& path) {
  // The path is converted with the lock held. The import and the naming run without the lock, and
  // the Tune objects are made after it is taken back.
  const std::string input = path_text(path);
  std::vector<ImportedTune> tunes;
  std::vector<std::string> files;
  {
    py::gil_scoped_release unlocked;
    tunes = guarded(input, [&] { return import_file(input); });
    // files runs parallel to tunes, with "" where a tune is skipped.
    files = chart_file_names(tunes);
  }
  py::list objects;
  // Each tune is moved into its object, and tunes is not used again.
  for (std::size_t i = 0; i < tunes.size(); ++i) objects.append(TuneObject(std::move(tunes[i]), input, files[i]));
  return objects;
}

void bind_tune(py::module_& module) {
  py::class_<TuneObject> tune(
      module, "Tune",
      "A tune imported by import_file(): the columns of its row of the metadata.tsv that sorvo-import writes, as "
      "attributes of the same names (unknown values None; tabs and line breaks, which the table turns into blanks, "
      "kept), its chart as the chart file's text, and its analysis.");
  // Adding an entry to metadata_fields adds an attribute here, a key of metadata() and a column of
  // table_columns.
  for (const MetadataField& field : metadata_fields) tune.def_property_readonly(field.name, field.get, field.doc);
  // chart is None exactly when the tune has no chart; chart_text is read only otherwise.
  tune.def_property_readonly(
          "chart",
          [](const TuneObject& t) { return t.tune().chart ? py::object(text_object(t.tune().chart_text)) : py::none(); },
          "The text of the chart file sorvo-import writes for the tune (a byte of no UTF-8 character, which a source "
          "may hold in a title, read as Latin-1); None for a skipped tune.")
      .def_property_readonly(
          "skipped",
          [](const TuneObject& t) { return t.tune().skipped ? py::object(text_object(*t.tune().skipped)) : py::none(); },
          "Why the tune has no chart ('empty chart'), as sorvo-import reports it; None for a tune with a chart.")
      .def("analyse", &analyse_tune,
           "The analysis of the tune's chart, made from the chart in memory; it equals analysing the chart's text, "
           "and its file is the tune's file. Raises ChartError, naming the input, for a skipped tune (its message "
           "the reason).")
      .def(
          "metadata",
          [](const TuneObject& t) {
            py::dict row;
            // Keys go in array order, and a Python dict keeps insertion order, so the dict follows
            // the column order.
            for (const MetadataField& field : metadata_fields) row[field.name] = field.get(t);
            return row;
          },
          "The tune's row of metadata.tsv as a dict, keyed by the columns in order: numbers as int, unknown values "
          "as None.")
      .def("__repr__", [](const TuneObject& t) {
        // The repr identifies the tune by its name, its source and its index within that source.
        return "<sorvo.Tune " + py::repr(text_object(t.tune().name)).cast<std::string>() + " of " +
               py::repr(path_object(t.tune().facts.source)).cast<std::string>() + " #" +
               std::to_string(t.tune().facts.index) + ">";
      });
}

}  // namespace sorvo::python
