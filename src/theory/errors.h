// The errors that end a run: each has a kind and, for most kinds, one text
// argument, and the driver reports whatever reaches it in that shape.
#pragma once

#include <exception>
#include <optional>
#include <string>

namespace sorvo {

// An error has a kind and, for most kinds, one text argument. Stages raise
// these and do not catch them; the driver reports whatever escapes.
class Error : public std::exception {
 public:
  const std::string& kind() const { return kind_; }
  const std::optional<std::string>& argument() const { return argument_; }
  const char* what() const noexcept override;

 protected:
  Error(std::string kind, std::optional<std::string> argument);

 private:
  std::string kind_;
  std::optional<std::string> argument_;
};

struct Failure : Error {
  explicit Failure(std::string message) : Error("Failure", std::move(message)) {}
  const std::string& message() const { return *argument(); }
};

struct Not_found : Error {
  Not_found() : Error("Not_found", std::nullopt) {}
};

struct Sys_error : Error {
  explicit Sys_error(std::string text) : Error("Sys_error", std::move(text)) {}
};

struct Division_by_zero : Error {
  Division_by_zero() : Error("Division_by_zero", std::nullopt) {}
};

}  // namespace sorvo
