/*
 * Scans the arguments left to right, treating each as an operand, an option with its value joined
 * or taken from the next argument, or an early exit for --help, --version or a usage error.
 * named_option matches one argument against the option table. The reporting helpers return the
 * exit status, so callers can return it directly.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "report/output.h"
#include "report/terminal_text.h"

namespace sorvo::cli {
namespace {

// The option the argument names, and its value when joined to it.
struct Named {
  const Option* option = nullptr;
  std::optional<std::string> joined;
};

Named named_option(std::span<const Option> options, const std::string& arg) {
  for (const Option& option : options) {
    // An exact name match is taken for flags and valued options alike; a valued option then reads
    // its value from the next argument.
    if (arg == option.name) return {&option, std::nullopt};
    // Flags never match by prefix, so an argument that only starts with a flag's name is not that
    // flag.
    if (option.needs.empty() || !arg.starts_with(option.name)) continue;
    // A short option takes the rest of the argument; a long one takes what
    // follows "=".
    const std::string rest = arg.substr(option.name.size());
    // With option "-o", the argument "-oFILE" gives rest "FILE"; rest is never empty here, because
    // an exact match returned above.
    if (!option.name.starts_with("--")) return {&option, rest};
    // A long option followed by anything but '=' is no match, and the loop goes on to the next
    // option.
    if (rest.starts_with('=')) return {&option, rest.substr(1)};
  }
  return {};
}

}  // namespace

std::variant<std::vector<std::string>, int> read_arguments(const Command& command, std::span<const Option> options,
                                                           const UsageError& usage_error, int argc, char** argv) {
  std::vector<std::string> operands;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A lone "-" counts as an operand, as does every argument after "--".
    if (options_end || arg == "-" || !arg.starts_with("-")) {
      operands.push_back(arg);
    } else if (arg == "--") {
      options_end = true;
    } else if (arg == "--help") {
      // --help and --version end the scan at once, so later arguments are never checked, even
      // invalid ones.
      return print(command, std::string(command.usage) + "\n" + std::string(command.help));
    } else if (arg == "--version") {
      return print(command, std::string(command.name) + " " + std::string(command.version) + "\n");
    } else if (const Named named = named_option(options, arg); named.option != nullptr) {
      std::string value = named.joined.value_or("");
      // A joined value is used as it is, even an empty one such as "--format=". Only when nothing
      // is joined does the next argument become the value, whatever it looks like, so "-o -x"
      // takes "-x".
      if (!named.option->needs.empty() && !named.joined) {
        if (++i == argc) {
          return usage_error("option " + std::string(named.option->name) + " needs " + std::string(named.option->needs));
        }
        value = argv[i];
      }
      // A flag's take gets the empty string as its value.
      if (const std::optional<std::string> refused = named.option->take(value)) return usage_error(*refused);
    } else {
      return usage_error("unknown option " + arg);
    }
  }
  return operands;
}

int usage_error(const Command& command, std::string_view message) {
  // The usage line ends in its own newline, so the hint to try --help starts on a new line.
  report::complain(command.name, report::escaped(message) + "\n" + std::string(command.usage) + "Try '" +
                                     std::string(command.name) + " --help'.");
  return 2;
}

int fail(const Command& command, std::string_view message) {
  report::complain(command.name, report::escaped(message));
  return 2;
}

bool is_one_of(const std::string& path, std::span<const std::string> inputs) {
  std::error_code ignored;
  // The error_code overload reports failures instead of throwing, and a failed check, such as for
  // a path that does not exist yet, counts as no match.
  return std::ranges::any_of(inputs, [&](const std::string& input) { return std::filesystem::equivalent(path, input, ignored); });
}

int print(const Command& command, std::string_view text, int status) {
  report::Output output;
  output.write(text);
  // close reports a failure text when the text could not be written; only after a successful close
  // is the given status returned.
  if (const std::optional<std::string> failure = output.close()) return fail(command, *failure);
  return status;
}

}  // namespace sorvo::cli
