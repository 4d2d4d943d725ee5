#include "theory/utils.h"

namespace sorvo {

namespace utils {

std::string trim_right_string(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

}  // namespace utils
}  // namespace sorvo
