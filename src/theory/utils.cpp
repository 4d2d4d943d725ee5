/*
 * Text trimming helpers; trim_right_string strips only trailing spaces ("a\t  " gives "a\t"),
 * while trimmed also strips tabs and line breaks from both ends.
 */
#include "theory/utils.h"

namespace sorvo {

namespace utils {

std::string trim_right_string(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view white_space = " \t\r\n";
  const std::size_t first = text.find_first_not_of(white_space);
  // All white space, or an empty text, gives an empty view instead of a substr from npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(white_space) - first + 1);
}

}  // namespace utils
}  // namespace sorvo
