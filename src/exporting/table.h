// Tables for loading into data tools: a header of column names, then one line
// per row, written as tab-separated values or as JSON Lines (one object per
// row with the column names as keys).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <sorvo/table.h>

#include "theory/rational.h"

namespace sorvo::exporting {

enum class Format { Tsv, JsonLines };

// A share as a decimal number with at most four places: "0.2813", "1".
std::string decimal(const Rational& share);

// The header line: the column names in TSV, nothing in JSON Lines.
std::string header_line(Format format, std::span<const Column> columns);
// One row; values holds one value per column.
std::string row_line(Format format, std::span<const Column> columns, std::span<const std::string> values);

// A value with tab, newline, carriage return and backslash written as \t, \n,
// \r and \\, so that it stays within its cell, and in valid UTF-8: a byte
// that is not part of a valid UTF-8 sequence is read as Latin-1, as
// report::json_string reads it.
std::string tsv_escaped(std::string_view value);

}  // namespace sorvo::exporting
