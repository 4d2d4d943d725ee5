// Reading an input whole, up to the limit, from a file or standard input.
#include "report/input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/command.h"
#include "theory/errors.h"

namespace sorvo::report {
namespace {

// The argument of the SystemError the action throws.
template <typename Action>
std::string system_error_text(Action action) {
  // Only SystemError is caught, so any other exception reaches the test as a failure; an action
  // that returns normally gives the placeholder text, which no expected message equals.
  try {
    action();
  } catch (const SystemError& error) {
    return *error.argument();
  }
  return "(no system error)";
}

TEST(Input, IsReadUpToTheLimit) {
  testing::TempDir dir;
  // The limit is inclusive: ten bytes against a limit of 10 come back whole, while eleven throw.
  EXPECT_EQ(read_input(dir.write("ten", "0123456789"), 10), "0123456789");
  EXPECT_THROW(read_input(dir.write("eleven", "0123456789A"), 10), InputTooLarge);
  EXPECT_EQ(read_input(dir.write("empty", ""), 10), "");
  // With no second argument the default limit applies; /dev/zero never ends, so this finishes only
  // because reading stops once the limit is passed.
  EXPECT_THROW(read_input("/dev/zero"), InputTooLarge);
}

TEST(Input, AnInputThatCannotBeReadIsASystemErrorNamingIt) {
  testing::TempDir dir;
  EXPECT_EQ(system_error_text([&] { read_input(dir.path() + "/missing"); }),
            dir.path() + "/missing: No such file or directory");
  EXPECT_EQ(system_error_text([&] { read_input(dir.path()); }), dir.path() + ": Is a directory");
}

// Standard input, given the file's content for the time of the action.
template <typename Action>
void with_standard_input(const std::string& path, Action action) {
  // The real standard input is saved so it can be put back after the action; once the file's
  // descriptor is copied onto 0 the original can be closed, since descriptor 0 keeps the file
  // open.
  const int saved = ::dup(STDIN_FILENO);
  const int file = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  ::dup2(file, STDIN_FILENO);
  ::close(file);
  action();
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
}

TEST(Input, StandardInputIsReadUpToTheLimitToo) {
  testing::TempDir dir;
  with_standard_input(dir.write("ten", "0123456789"), [] { EXPECT_EQ(read_input("-", 10), "0123456789"); });
  with_standard_input(dir.write("eleven", "0123456789A"), [] { EXPECT_THROW(read_input("-", 10), InputTooLarge); });
  // A folder opens read-only but fails on read, and the message names it in words as standard
  // input, not as "-".
  with_standard_input(dir.path(), [] {
    EXPECT_EQ(system_error_text([] { read_input("-"); }), "standard input: Is a directory");
  });
}

TEST(Input, MessagesNameStandardInputInWords) {
  EXPECT_EQ(input_name("-"), "standard input");
  EXPECT_EQ(input_name("tune.vrel"), "tune.vrel");
  EXPECT_EQ(InputTooLarge().what(), std::string("larger than 16 MiB, the most one input may hold"));
}

}  // namespace
}  // namespace sorvo::report
