/*
 * Drives read_arguments with three test options whose handlers record their values in a Reading.
 * It checks how values are taken, next or joined, and that "-" and everything after "--" stay
 * operands. It also checks the usage-error messages. An error from an option handler is passed to
 * the usage-error callback like a parser error.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sorvo::cli {
namespace {

// What reading the arguments gave: the operands and options seen, or the
// usage error.
struct Reading {
  std::vector<std::string> operands;
  std::string output;
  std::string format;
  bool force = false;
  std::string error;
};

// The args vector is taken by value, so the program name can be put in front and argv can point
// into its strings. Those strings stay in place until read_arguments returns.
Reading read(std::vector<std::string> args) {
  Reading reading;
  const Command command{"cmd", "Usage: cmd\n", "help\n", "1"};
  const std::array<Option, 3> options = {{
      {"--force", "", [&](const std::string&) { return assign(reading.force, true); }},
      {"-o", "a file", [&](const std::string& file) { return assign(reading.output, file); }},
      {"--format", "tsv or jsonl",
       [&](const std::string& format) -> std::optional<std::string> {
         // A handler that returns a message makes the read fail with that text as the usage error.
         if (format == "bad") return "unknown format bad";
         return assign(reading.format, format);
       }},
  }};
  args.insert(args.begin(), "cmd");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  // Records the message and returns 2 as a status, which is then never inspected here.
  const auto usage_error = [&](const std::string& message) {
    reading.error = message;
    return 2;
  };
  auto result = read_arguments(command, options, usage_error, static_cast<int>(argv.size()), argv.data());
  // Operands are copied only when the result holds them, so a failed read leaves them empty and
  // sets only error.
  if (const auto* operands = std::get_if<std::vector<std::string>>(&result)) reading.operands = *operands;
  return reading;
}

TEST(CommandLine, OptionsTakeTheirValuesNextOrJoined) {
  const Reading next = read({"a", "-o", "out", "--format", "jsonl", "--force", "b"});
  EXPECT_EQ(next.operands, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(next.output, "out");
  EXPECT_EQ(next.format, "jsonl");
  EXPECT_TRUE(next.force);
  const Reading joined = read({"-oout", "--format=tsv", "a"});
  EXPECT_EQ(joined.output, "out");
  EXPECT_EQ(joined.format, "tsv");
  // "-" is an operand, and so is everything after "--".
  EXPECT_EQ(read({"-", "--", "-o", "--force"}).operands, (std::vector<std::string>{"-", "-o", "--force"}));
}

TEST(CommandLine, UsageErrors) {
  // A missing value is reported with the option's description, as in "option -o needs a file".
  EXPECT_EQ(read({"a", "-o"}).error, "option -o needs a file");
  EXPECT_EQ(read({"--format"}).error, "option --format needs tsv or jsonl");
  EXPECT_EQ(read({"--format=bad"}).error, "unknown format bad");
  EXPECT_EQ(read({"-x"}).error, "unknown option -x");
  // A long option's value follows "=" only; a flag takes no joined value.
  EXPECT_EQ(read({"--formatx"}).error, "unknown option --formatx");
  EXPECT_EQ(read({"--forcex"}).error, "unknown option --forcex");
}

}  // namespace
}  // namespace sorvo::cli
