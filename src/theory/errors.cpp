/*
 * Names each error kind for the report and lets an error carry a text argument, a file and a line;
 * what() gives the argument, or else the kind's name.
 */
#include "theory/errors.h"

namespace sorvo {

std::string_view kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Failure: return "Failure";
    case ErrorKind::SystemError: return "Sys_error";
    case ErrorKind::DivisionByZero: return "Division_by_zero";
    case ErrorKind::InputTooLarge: return "Input_too_large";
    case ErrorKind::UnknownInput: return "Unknown_input";
    case ErrorKind::UnreadableScore: return "Unreadable_score";
  }
  // Reached only by a value outside the listed kinds.
  return "Failure";
}

Error::Error(ErrorKind kind, std::optional<std::string> argument) : kind_(kind), argument_(std::move(argument)) {}

const char* Error::what() const noexcept { return argument_ ? argument_->c_str() : kind_name().data(); }

Error Error::in_file(std::string file, std::optional<int> line) const {
  Error placed = *this;
  placed.file_ = std::move(file);
  // A line already set, as by Failure::on_line, is kept.
  if (!placed.line_) placed.line_ = line;
  return placed;
}

}  // namespace sorvo
