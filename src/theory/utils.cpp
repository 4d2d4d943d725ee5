#include "theory/utils.h"

namespace sorvo {

Error::Error(std::string kind, std::optional<std::string> argument)
    : kind_(std::move(kind)), argument_(std::move(argument)) {}

const char* Error::what() const noexcept {
  return argument_ ? argument_->c_str() : kind_.c_str();
}

namespace utils {

std::string trim_right_string(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

}  // namespace utils
}  // namespace sorvo
