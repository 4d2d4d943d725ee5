// Errors raised by every stage, and two small helpers shared by the parsers
// and the chart reader.
#pragma once

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sorvo {

// An error has a kind and, for most kinds, one text argument. Stages raise
// these and never catch them, except at the few places that turn a failure
// into a value; the driver reports whatever escapes.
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

namespace utils {

// Index of the first element equal to x; throws Not_found when there is none.
template <typename T, typename U>
int index_array(std::span<const T> array, const U& x) {
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (array[i] == x) return static_cast<int>(i);
  }
  throw Not_found();
}

// The text without its trailing space characters (tabs and other blanks stay).
std::string trim_right_string(std::string_view text);

}  // namespace utils
}  // namespace sorvo

namespace sorvo {

// Builds a visitor for std::visit out of one lambda per alternative.
template <typename... Fs>
struct overloaded : Fs... {
  using Fs::operator()...;
};

}  // namespace sorvo
