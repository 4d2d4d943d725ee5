#include "theory/errors.h"

namespace sorvo {

Error::Error(std::string kind, std::optional<std::string> argument)
    : kind_(std::move(kind)), argument_(std::move(argument)) {}

const char* Error::what() const noexcept {
  return argument_ ? argument_->c_str() : kind_.c_str();
}

}  // namespace sorvo
