// The errors of the library: one exception type with a kind a caller can
// switch on, the message, and the file and line it concerns when known.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace sorvo {

enum class ErrorKind : std::uint8_t {
  // What `sorvo` reports, by the names it prints them with:
  Failure,         // "Failure": an invalid chart or chord symbol, or a chart the analysis cannot read
  SystemError,     // "Sys_error": a file or stream that cannot be read or written
  DivisionByZero,  // "Division_by_zero"
  // What only the importers meet:
  InputTooLarge,   // "Input_too_large": an input beyond the most one input may hold
  UnknownInput,    // "Unknown_input": neither a chart, a playlist, a **jazz file nor a score
  UnreadableScore, // "Unreadable_score": a MusicXML input that holds no readable score
};

// "Failure", "Sys_error", "Division_by_zero", "Input_too_large",
// "Unknown_input", "Unreadable_score".
std::string_view kind_name(ErrorKind kind);

class Error : public std::exception {
 public:
  Error(ErrorKind kind, std::optional<std::string> argument);

  ErrorKind kind() const { return kind_; }
  std::string_view kind_name() const { return sorvo::kind_name(kind_); }
  // The error's text; none for a kind that carries none (Division_by_zero).
  const std::optional<std::string>& argument() const { return argument_; }
  // The text, or the kind's name when it has none.
  const char* what() const noexcept override;

  // The file the error concerns ("-" for standard input) and the line in
  // it, from 1, where they are known.
  const std::optional<std::string>& file() const { return file_; }
  std::optional<int> line() const { return line_; }
  // The same error, said of this file and line (a line already known stays).
  Error in_file(std::string file, std::optional<int> line = std::nullopt) const;

 protected:
  // For a stage that knows where in its text the error was found.
  void set_line(int line) { line_ = line; }

 private:
  ErrorKind kind_;
  std::optional<std::string> argument_;
  std::optional<std::string> file_;
  std::optional<int> line_;
};

}  // namespace sorvo
