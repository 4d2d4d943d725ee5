// What the companion commands share in reading their command line: options
// with or without a value, "-" and "--", --help and --version.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sorvo::cli {

// What a command says of itself.
struct Command {
  std::string_view name;     // "sorvo-export"
  std::string_view usage;    // the usage line, newline included
  std::string_view help;     // printed by --help after the usage line and an empty line
  std::string_view version;  // printed by --version after the name
};

// An option. One with a value takes it from the next argument or joined to
// its name: "-o FILE" or "-oFILE", "--format jsonl" or "--format=jsonl".
struct Option {
  std::string_view name;
  std::string_view needs;  // what its value is, for "option -o needs a file"; empty for a flag
  // Takes the value (empty for a flag); returns why it cannot, for a usage
  // error, or nothing.
  std::function<std::optional<std::string>(const std::string& value)> take;
};

// For an option's take: stores the value and refuses none.
template <typename T, typename V>
std::optional<std::string> assign(T& option, V value) {
  option = std::move(value);
  return std::nullopt;
}

// Reports a usage error on standard error and returns the exit status 2.
using UsageError = std::function<int(const std::string& message)>;

// The operands: the arguments that are not options, "-" among them, and
// every argument after "--". Or the exit status the run ends with: 0 after
// --help or --version (2 when they cannot be written), or a usage error's.
std::variant<std::vector<std::string>, int> read_arguments(const Command& command, std::span<const Option> options,
                                                           const UsageError& usage_error, int argc, char** argv);

// Reports a usage error on standard error: the message (escaped), the usage
// line and where to find help; returns the exit status 2.
int usage_error(const Command& command, std::string_view message);

// Reports an error that ends the run on standard error, "COMMAND: MESSAGE"
// with the message escaped; returns the exit status 2.
int fail(const Command& command, std::string_view message);

// Whether the file at path is one of the inputs, which opening it for
// writing would empty before it is read.
bool is_one_of(const std::string& path, std::span<const std::string> inputs);

// Writes text to standard output and returns status, or reports that it
// could not be written and returns 2.
int print(const Command& command, std::string_view text, int status = 0);

}  // namespace sorvo::cli
