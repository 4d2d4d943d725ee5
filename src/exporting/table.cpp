/*
 * Turns rows of string values into TSV lines under a header, or into JSON Lines objects keyed by
 * column name. row_line checks that a row has one value per column and escapes TSV fields. In
 * JSON, a non-text column is written as a bare number when its value reads as one, as null when
 * empty, and as a string otherwise. decimal formats a share to at most four places, and tsv and
 * json_lines join a header with every row.
 */
#include "exporting/table.h"

#include <cstdio>
#include <stdexcept>

#include "report/json_string.h"
#include "theory/utf8.h"

namespace sorvo::exporting {
namespace {

bool is_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Decimal digits with an optional leading minus and decimal places: a JSON
// number as it stands.
bool is_json_number(std::string_view value) {
  // "-12.5" passes, while "1.", ".5" and "1e3" fail, since both sides of a point need digits.
  if (value.starts_with('-')) value.remove_prefix(1);
  const std::size_t point = value.find('.');
  if (point == std::string_view::npos) return is_digits(value);
  return is_digits(value.substr(0, point)) && is_digits(value.substr(point + 1));
}

}  // namespace

std::string decimal(const Rational& share) {
  char text[32];
  // The share is rounded to four places in floating point, and then trailing zeros and a bare
  // point are dropped: 3/4 gives 0.7500 and then 0.75, and 1 gives 1.0000 and then 1.
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(share.num()) / static_cast<double>(share.den()));
  std::string shown = text;
  while (shown.ends_with('0')) shown.pop_back();
  if (shown.ends_with('.')) shown.pop_back();
  return shown;
}

std::string tsv_escaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  while (!value.empty()) {
    const char c = value.front();
    const auto code = static_cast<unsigned char>(c);
    std::size_t used = 1;
    switch (c) {
      // Tab, newline, carriage return and backslash become two-character escapes, so no value can
      // split a TSV line or field.
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (code < 0x80) {
          out += c;
        } else if ((used = utf8_sequence_length(value)) > 0) {
          out += value.substr(0, used);
        } else {
          // A byte that is no part of valid UTF-8 is read as the Latin-1
          // character it is in older files, as the JSON Lines output reads it.
          used = 1;
          out += latin1_in_utf8(code);
        }
    }
    value.remove_prefix(used);
  }
  return out;
}

std::string header_line(Format format, std::span<const Column> columns) {
  if (format == Format::JsonLines) return "";
  std::string line;
  for (const Column& column : columns) {
    if (!line.empty()) line += '\t';
    line += column.name;
  }
  return line + "\n";
}

std::string row_line(Format format, std::span<const Column> columns, std::span<const std::string> values) {
  if (values.size() != columns.size()) throw std::logic_error("a row needs one value per column");
  std::string line = format == Format::Tsv ? "" : "{";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string& value = values[i];
    if (format == Format::Tsv) {
      if (i > 0) line += '\t';
      line += tsv_escaped(value);
      continue;
    }
    if (i > 0) line += ",";
    line += report::json_string(columns[i].name);
    line += ":";
    const bool number = columns[i].type != ColumnType::Text;
    // An empty value in a number column is written as null.
    if (number && value.empty()) {
      line += "null";
    } else if (number && is_json_number(value)) {
      line += value;
    } else {
      line += report::json_string(value);
    }
  }
  return line + (format == Format::Tsv ? "\n" : "}\n");
}

}  // namespace sorvo::exporting

namespace sorvo {
namespace {

std::string table_text(exporting::Format format, const Table& table) {
  std::string text = exporting::header_line(format, table.columns);
  for (const std::vector<std::string>& row : table.rows) text += exporting::row_line(format, table.columns, row);
  return text;
}

}  // namespace

std::string tsv(const Table& table) { return table_text(exporting::Format::Tsv, table); }
std::string json_lines(const Table& table) { return table_text(exporting::Format::JsonLines, table); }

}  // namespace sorvo
