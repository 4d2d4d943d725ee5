#include "report/output.h"

#include <cerrno>
#include <cstring>

namespace sorvo::report {

Output::Output() : stream_(stdout), name_("standard output") {}

Output::Output(const std::string& path) : stream_(std::fopen(path.c_str(), "wb")), name_(path) {
  if (stream_ == nullptr) error_ = errno;
}

Output::~Output() {
  if (stream_ != nullptr && stream_ != stdout) std::fclose(stream_);
}

void Output::write(std::string_view text) {
  if (stream_ == nullptr) return;
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size() && error_ == 0) error_ = errno;
}

std::optional<std::string> Output::failure() const {
  if (error_ == 0) return std::nullopt;
  return "cannot write " + name_ + ": " + std::strerror(error_);
}

std::optional<std::string> Output::close() {
  if (stream_ != nullptr) {
    const bool closed = stream_ == stdout ? std::fflush(stream_) == 0 : std::fclose(stream_) == 0;
    if (!closed && error_ == 0) error_ = errno;
    stream_ = nullptr;
  }
  return failure();
}

}  // namespace sorvo::report
