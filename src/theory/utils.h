// Small helpers shared by the parsers and the chart reader.
#pragma once

#include <compare>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "theory/errors.h"

namespace sorvo {

namespace utils {

// Index of the first element equal to x, or none.
template <typename T, typename U>
std::optional<int> index_of(std::span<const T> array, const U& x) {
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (array[i] == x) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The text without its trailing space characters (tabs and other blanks stay).
std::string trim_right_string(std::string_view text);

// The text without the white space around it: blanks, tabs and line breaks.
std::string_view trimmed(std::string_view text);

// The mathematical remainder of a by m > 0: never negative (-1 mod 12 is 11).
inline int mod(int a, int m) { return ((a % m) + m) % m; }

// An ordering as -1, 0 or 1, for the compare operations that return an int.
inline int sign(std::strong_ordering order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

// Length of the longest entry of the table that text begins with; 0 when
// none does (or when the longest that fits is the empty entry).
inline std::size_t longest_prefix(std::span<const std::string_view> table, std::string_view text) {
  std::size_t longest = 0;
  for (std::string_view entry : table) {
    if (text.starts_with(entry) && entry.size() > longest) longest = entry.size();
  }
  return longest;
}

}  // namespace utils
}  // namespace sorvo
