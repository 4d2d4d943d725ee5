// The errors that end a run: each has a kind and, for most kinds, one text
// argument, and the driver reports whatever reaches it in that shape. The
// kinds are the names the error report prints.
#pragma once

#include <sorvo/error.h>

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace sorvo {

// Stages raise these and do not catch them; the driver reports whatever
// escapes.
struct Failure : Error {
  explicit Failure(std::string message) : Error(ErrorKind::Failure, std::move(message)) {}
  const std::string& message() const { return *argument(); }
  // The same failure, found on the given line of its text (from 1).
  Failure on_line(int line) const {
    Failure placed = *this;
    placed.set_line(line);
    return placed;
  }
};

// A file or a stream that could not be read or written: "<name>: <cause>".
struct SystemError : Error {
  explicit SystemError(std::string text) : Error(ErrorKind::SystemError, std::move(text)) {}
};

struct DivisionByZero : Error {
  DivisionByZero() : Error(ErrorKind::DivisionByZero, std::nullopt) {}
};

// What reading a text gives where the text may not be readable: the value,
// or the failure that says why not, for the caller to throw or to pass over.
template <typename T>
using Outcome = std::variant<T, Failure>;

// The value, or the failure thrown.
template <typename T>
T value_or_throw(Outcome<T> outcome) {
  if (const Failure* failure = std::get_if<Failure>(&outcome)) throw *failure;
  return std::get<T>(std::move(outcome));
}

}  // namespace sorvo
