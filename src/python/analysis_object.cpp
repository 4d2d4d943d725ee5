/*
 * Binds sorvo.Analysis and turns the library's export tables, whose cells are strings, into Python
 * values typed by column. Each table is made from an AnalysisObject with the interpreter lock
 * released and then converted with the lock held. rows() and summary() get one dict for each row.
 * table_columns gets one list for each column, which can be followed by the metadata columns of
 * tunes paired with analyses. The typed parts come from the object's tuples, which are made on
 * first access and kept.
 */
#include "python/analysis_object.h"

#include <sorvo/output.h>
#include <sorvo/table.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "python/chart_error.h"
#include "python/tune_object.h"

namespace sorvo::python {
namespace {

// A value of the table as Python reads it: None for an empty one, a number
// column's values as int (or Fraction, for "3/2"), a decimal column's as
// float.
py::object cell(const std::string& value, ColumnType type) {
  // An empty cell is None whatever the column type, so an empty number never reaches
  // PyLong_FromString.
  if (value.empty()) return py::none();
  switch (type) {
    case ColumnType::Text:
      return text_object(value);
    case ColumnType::Decimal:
      return py::float_(py::str(value));
    case ColumnType::Number:
      // A slash makes a Fraction ("3/2" gives Fraction(3, 2)) and a dot makes a float; anything
      // else becomes a base-10 int of any size. reinterpret_steal takes over the new reference.
      if (value.find('/') != std::string::npos) return py::module_::import("fractions").attr("Fraction")(value);
      if (value.find('.') != std::string::npos) return py::float_(py::str(value));
      return py::reinterpret_steal<py::object>(PyLong_FromString(value.c_str(), nullptr, 10));
  }
  return text_object(value);
}

std::vector<py::str> column_names(const Table& table) {
  std::vector<py::str> names;
  for (const Column& column : table.columns) names.emplace_back(std::string(column.name));
  return names;
}

py::list row_dicts(const Table& table) {
  const std::vector<py::str> names = column_names(table);
  py::list rows;
  for (const std::vector<std::string>& values : table.rows) {
    py::dict row;
    // Cells are matched to columns by position, so each row must hold a value for every column.
    for (std::size_t c = 0; c < names.size(); ++c) row[names[c]] = cell(values[c], table.columns[c].type);
    rows.append(std::move(row));
  }
  return rows;
}

Table table_of(const AnalysisObject& object, bool summary) {
  // The table is made without the lock. The lock is taken back when unlocked is destroyed on
  // return, before any Python value is built from the table.
  py::gil_scoped_release unlocked;
  return summary ? summary_row(object.analysis(), object.row_file()) : chord_rows(object.analysis(), object.row_file());
}

const char* type_name(ColumnType type) {
  switch (type) {
    case ColumnType::Text: return "text";
    case ColumnType::Number: return "number";
    case ColumnType::Decimal: return "decimal";
  }
  return "text";
}

py::object optional_text(const std::optional<std::string>& text) { return text ? py::object(text_object(*text)) : py::none(); }

}  // namespace

py::list table_columns(const py::iterable& items, bool summary) {
  // These must be the columns table_of picks for the same summary flag, because row cells are read
  // by index into them.
  const std::span<const Column> columns = summary ? summary_table_columns() : chord_table_columns();
  // The tune's columns, but for its file, which the rows have; a name the
  // rows have for something else takes the prefix "tune_".
  std::vector<const MetadataField*> fields;
  std::vector<std::string> field_names;
  for (const MetadataField& field : metadata_fields) {
    const std::string_view name = field.name;
    if (name == "file") continue;
    const bool taken = std::ranges::any_of(columns, [&](const Column& column) { return column.name == name; });
    // The pointers point into metadata_fields, an array with static storage, so they stay valid.
    fields.push_back(&field);
    field_names.push_back(taken ? "tune_" + std::string(name) : std::string(name));
  }
  // There is one list for each table column, then one for each metadata field. Every row appends
  // to all of them, so the lists stay equal in length.
  std::vector<py::list> values(columns.size() + fields.size());
  bool with_tunes = false;
  for (const py::handle item : items) {
    const TuneObject* tune = nullptr;
    py::handle analysis = item;
    // Only a 2-tuple led by a Tune counts as a pair, and with_tunes is set before its second item
    // is checked. Anything else is tried as an Analysis itself.
    if (py::isinstance<py::tuple>(item) && py::len(item) == 2 && py::isinstance<TuneObject>(item[py::int_(0)])) {
      tune = &item[py::int_(0)].cast<const TuneObject&>();
      analysis = item[py::int_(1)];
      with_tunes = true;
    }
    if (!py::isinstance<AnalysisObject>(analysis)) continue;
    std::vector<py::object> metadata;
    // Metadata is fetched once for each item and repeated in each of its rows: a pair whose chart
    // gives 32 chord rows repeats its title 32 times, and a bare analysis gets None.
    for (const MetadataField* field : fields) metadata.push_back(tune ? field->get(*tune) : py::none());
    // Each analysis is tabled in turn with the lock released by table_of, and its cells become
    // Python values afterwards.
    for (const std::vector<std::string>& row : table_of(analysis.cast<const AnalysisObject&>(), summary).rows) {
      for (std::size_t c = 0; c < columns.size(); ++c) values[c].append(cell(row[c], columns[c].type));
      for (std::size_t f = 0; f < fields.size(); ++f) values[columns.size() + f].append(metadata[f]);
    }
  }
  py::list table;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    table.append(py::make_tuple(std::string(columns[c].name), type_name(columns[c].type), values[c]));
  }
  // When no pair was seen, the metadata lists, which hold only None, are left out.
  if (with_tunes) {
    for (std::size_t f = 0; f < fields.size(); ++f) {
      table.append(py::make_tuple(field_names[f], type_name(fields[f]->type), values[columns.size() + f]));
    }
  }
  return table;
}

void bind_analysis(py::module_& module) {
  // The part properties return the tuple cached in the object, so repeated access gives the same
  // tuple; the other properties read the analysis on each access.
  py::class_<AnalysisObject>(
      module, "Analysis",
      "The analysis of one chart: its chords, key regions, groups and arrows as read-only objects, and the text and "
      "tables the commands make of it. Made by analyse(), analyse_file() and analyse_files().")
      .def_property_readonly(
          "file", [](const AnalysisObject& a) { return a.file() ? path_object(*a.file()) : py::object(py::none()); },
          "The chart file analysed, or None for a chart given as text.")
      .def_property_readonly(
          "name", [](const AnalysisObject& a) { return text_object(a.analysis().name()); },
          "The tune's name, from the chart's Name header ('' without one).")
      .def_property_readonly(
          "key", [](const AnalysisObject& a) { return optional_text(a.analysis().key()); },
          "The chart's Key header as written, or None without one.")
      .def_property_readonly(
          "meter", [](const AnalysisObject& a) { return a.analysis().meter(); }, "Beats a bar: 3 or 4.")
      .def_property_readonly(
          "bars", [](const AnalysisObject& a) { return a.analysis().bars(); }, "The number of bars the chart writes.")
      .def_property_readonly("chords", &AnalysisObject::chords,
                             "The chords as the analysis hears them (tuple of Chord), in time order.")
      .def_property_readonly("regions", &AnalysisObject::regions, "The key regions (tuple of Region), in time order.")
      .def_property_readonly("written", &AnalysisObject::written,
                             "The chords as the chart writes them (tuple of Written), one for each chord of a bar.")
      .def_property_readonly(
          "groups", &AnalysisObject::groups,
          "The progression patterns (tuple of Turnaround, TwoFive, DominantChain and PassingChord), outer before "
          "inner, in time order.")
      .def_property_readonly(
          "arrows", &AnalysisObject::arrows,
          "The resolutions of dominants (tuple of Resolve, Substitute and ThroughPassing), in time order.")
      .def(
          "text",
          [](const AnalysisObject& a) {
            std::string text;
            {
              // The text is rendered without the lock, and text_object runs only after the lock is
              // taken back at the end of the block.
              py::gil_scoped_release unlocked;
              text = analysis_text(a.analysis());
            }
            return text_object(text);
          },
          "The analysis as the sorvo command prints it, byte for byte.")
      .def(
          "rows", [](const AnalysisObject& a) { return row_dicts(table_of(a, false)); },
          "The rows sorvo-export writes for the chart, one dict a chord as written, keyed by the columns in order: "
          "numbers as int, shares as float, empty values as None. The file column holds the chart's file, or '-' "
          "for a chart given as text.")
      .def(
          "summary", [](const AnalysisObject& a) { return py::object(row_dicts(table_of(a, true))[0]); },
          "The chart's line of sorvo-export --summary, as a dict like a row of rows().")
      .def("__repr__", [](const AnalysisObject& a) {
        // The name goes through Python's repr, so its quotes and escapes match Python's.
        return "<sorvo.Analysis of " + py::repr(text_object(a.analysis().name())).cast<std::string>() + ": " +
               std::to_string(a.analysis().bars()) + " bars>";
      });
}

}  // namespace sorvo::python
