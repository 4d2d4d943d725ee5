// Tables for loading into data tools, as `sorvo-export` writes them: columns
// of text or numbers, and rows of values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvo {

// A number column holds exact numbers, a decimal column shares written as
// decimals of at most four places ("0.2813", "1"). Whole and decimal numbers
// are written as JSON numbers, fractions ("3/2") as JSON strings, and an
// empty value in either column as null.
enum class ColumnType : std::uint8_t { Text, Number, Decimal };

struct Column {
  std::string_view name;
  ColumnType type;
};

// Rows of values, one text a column in the columns' order: numbers as the
// export writes them ("3", "0.2813"), unknown values empty.
struct Table {
  std::span<const Column> columns;
  std::vector<std::vector<std::string>> rows;
};

// The table as tab-separated values with a header line, or as JSON Lines
// (one object a row, the column names as keys).
std::string tsv(const Table& table);
std::string json_lines(const Table& table);

}  // namespace sorvo
