// How an error is shown: in the two forms of sorvo's error report, and in
// the companion commands' message about the input it came from.
#pragma once

#include <exception>
#include <optional>
#include <string>

namespace sorvo::report {

// The kind and text argument an error is shown with, as below.
struct Reported {
  std::string kind;
  std::optional<std::string> argument;
};
Reported reported(const std::exception& error);

// The kind alone ("Division_by_zero"), or the kind and its text argument in
// parentheses and double quotes ("Failure(\"...\")"). The escaped form
// writes \", \\, \n, \t and \ddd for any other byte the user's locale does
// not count as printable; the raw form writes the argument as it is and is
// cut to 255 characters. Memory exhaustion shows as Out_of_memory, any other
// foreign error as a Failure with its description.
std::string format_escaped(const std::exception& error);
std::string format_raw(const std::exception& error);

// What a companion command says of an input that failed: its name, escaped,
// and ":LINE" where the error names its line, then ": " and the error: an
// input over the limit as the reader words it, any other in the escaped
// form. "tune.vrel:3: Failure(\"int_of_string\")".
std::string input_failure(const std::string& input, const std::exception& error);

}  // namespace sorvo::report
