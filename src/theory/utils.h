// Errors raised by every stage, and two small helpers shared by the parsers
// and the chart reader.
#pragma once

#include <compare>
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

namespace sorvo {

// Builds a visitor for std::visit out of one lambda per alternative.
template <typename... Fs>
struct overloaded : Fs... {
  using Fs::operator()...;
};

// Lets the lambdas' types be deduced where aggregate deduction is not
// available (clang before 17).
template <typename... Fs>
overloaded(Fs...) -> overloaded<Fs...>;

}  // namespace sorvo
