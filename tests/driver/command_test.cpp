/*
 * Runs the sorvo program through run_sorvo and checks its standard output, standard error and exit
 * status. It covers usage, several files, write failures, a closed pipe and malformed or hostile
 * charts. Every error is a two-line report ending in status 2: the first line escapes the message,
 * and the second shows it raw, cut to 255 characters. Each TempDir gives a test its own files.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include <string>
#include <vector>

#include "support/command.h"

namespace sorvo::testing {
namespace {

// The two lines of the error report for an error formatted both ways.
std::string report(const std::string& escaped, const std::string& raw) {
  // Builds the expected report: the escaped text on the "Uncaught exception" line, the raw text on
  // the "Fatal error" line.
  return "Uncaught exception: " + escaped + "\nFatal error: exception " + raw + "\n";
}

std::string failure_report(const std::string& escaped, const std::string& raw) {
  // Only the raw line is cut, and the cut counts the Failure(" prefix and the closing quote and
  // parenthesis, so a long message loses its tail and the closing part.
  return report("Failure(\"" + escaped + "\")", ("Failure(\"" + raw + "\")").substr(0, 255));
}

const char* const valid_chart =
    "Name: Two Five\nKey: C\n|Dm7 G7 | C | A7 | Dm7 G7 |\n";

// With no files, usage goes to standard output, not to standard error, and the status is 0.
TEST(Driver, NoArgumentsPrintsUsage) {
  const CommandResult r = run_sorvo({});
  EXPECT_EQ(r.out, "Usage: sorvo vrelfilename ...\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// The run stops at the first file that cannot be read. The first file's output is still printed,
// and the third file's content would give a different error if it were read.
TEST(Driver, StopsAtTheFirstFailingFile) {
  TempDir dir;
  const std::string first = dir.write("first.vrel", valid_chart);
  // The third file would fail differently if it were ever read.
  const std::string third = dir.write("third.vrel", "not a chart\n");
  // The path is built but never written, so opening it fails.
  const std::string missing = dir.path() + "/missing.vrel";

  const CommandResult alone = run_sorvo({first});
  const CommandResult r = run_sorvo({first, missing, third});
  EXPECT_EQ(r.out, alone.out);
  const std::string text = missing + ": No such file or directory";
  EXPECT_EQ(r.err, report("Sys_error(\"" + text + "\")", "Sys_error(\"" + text + "\")"));
  EXPECT_EQ(r.status, 2);
}

TEST(Driver, AFailedWriteIsAnError) {
  TempDir dir;
  const std::string chart = dir.write("chart.vrel", valid_chart);
  // Writes to /dev/full fail with "No space left on device", so a write failure on standard output
  // can be observed.
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const CommandResult r = run_sorvo({chart}, "", full);
  close(full);
  const std::string error = "Sys_error(\"standard output: No space left on device\")";
  EXPECT_EQ(r.err, report(error, error));
  EXPECT_EQ(r.status, 2);
}

TEST(Driver, AClosedPipeEndsTheRunQuietly) {
  TempDir dir;
  const std::string chart = dir.write("chart.vrel", valid_chart);
  // Whether the signal comes in ignored or not, the program ends by it.
  for (const auto disposition : {SIG_DFL, SIG_IGN}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // With the read end closed, the program's first write to the pipe raises SIGPIPE.
    close(ends[0]);
    const auto previous = signal(SIGPIPE, disposition);
    const CommandResult r = run_sorvo({chart}, "", ends[1]);
    // Restores the test process's own disposition before checking results.
    signal(SIGPIPE, previous);
    close(ends[1]);
    EXPECT_EQ(r.err, "");
    // A death by signal reads as 128 plus the signal number, which is 141 on Linux, where SIGPIPE
    // is 13.
    EXPECT_EQ(r.status, 128 + SIGPIPE);
  }
}

TEST(Driver, TwoValidFilesPrintBackToBack) {
  TempDir dir;
  const std::string a = dir.write("a.vrel", valid_chart);
  const std::string b = dir.write("b.vrel", "|C | F | G7 | C |\n");
  const CommandResult r = run_sorvo({a, b});
  // Several files print one after another with nothing between them.
  EXPECT_EQ(r.out, run_sorvo({a}).out + run_sorvo({b}).out);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Driver, ErrorReportFormatting) {
  struct Case {
    const char* name;
    std::string line;     // an invalid line of the chart
    std::string escaped;  // how the first error line shows it
  };
  // The long line checks that the escaped first line is never cut while the raw second line is.
  const std::string long_line = "\"quoted\" \\ " + std::string(300, 'x');
  const std::vector<Case> cases = {
      {"long line, escaped and cut", long_line, "\\\"quoted\\\" \\\\ " + std::string(300, 'x')},
      {"tab", "Tempo\t120", "Tempo\\t120"},
      {"carriage return", "Name x\r", "Name x\\013"},
      {"control and delete bytes", std::string("a\x01") + "b\x7f", "a\\001b\\127"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // The bar after the bad line makes the line itself the only fault.
    const std::string chart = dir.write("chart.vrel", c.line + "\n|C |\n");
    const CommandResult r = run_sorvo({chart});
    EXPECT_EQ(r.err, failure_report("Invalid input line: " + c.escaped, "Invalid input line: " + c.line))
        << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.status, 2) << c.name;
  }
}

TEST(Driver, ChartErrorsEndTheRun) {
  struct Case {
    const char* chart;
    const char* message;
  };
  // Chart errors carry their message unchanged on both lines, because none of them holds a
  // character that needs escaping.
  const std::vector<Case> cases = {
      {"|_ C |\n", "First chord cannot be _"},
      {"|C | Cmaj7 |\n", "Unknown chord type: maj7"},
      {"|C | H7 |\n", "Invalid chord: H7"},
      {"|B#+ |\n", "B# + #5 results in invalid note"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const CommandResult r = run_sorvo({dir.write("chart.vrel", c.chart)});
    EXPECT_EQ(r.err, failure_report(c.message, c.message)) << c.chart;
    EXPECT_EQ(r.out, "") << c.chart;
    EXPECT_EQ(r.status, 2) << c.chart;
  }
}

TEST(Driver, SecondLineIsCutTo255Characters) {
  TempDir dir;
  const std::string chart = dir.write("long.vrel", std::string(400, 'y') + "\n");
  const CommandResult r = run_sorvo({chart});
  const std::size_t second = r.err.find("Fatal error: exception ");
  ASSERT_NE(second, std::string::npos);
  // "Fatal error: exception " is 23 characters, so the second line runs 23 + 255 + 1 = 279 bytes
  // to the end, counting its newline.
  EXPECT_EQ(r.err.size() - second, std::string("Fatal error: exception ").size() + 255 + 1);
}

TEST(Driver, BytesAboveAsciiFollowTheLocale) {
  // In the C locale no byte above 127 is printable.
  TempDir dir;
  // The byte 0xE9 shows as \233, its decimal value.
  const std::string chart = dir.write("latin.vrel", "Caf\xe9\n");
  const CommandResult r = run_sorvo({chart});
  EXPECT_EQ(r.err, failure_report("Invalid input line: Caf\\233", "Invalid input line: Caf\xe9"));
}

TEST(Driver, HostileInputsEndInAReportOrSuccess) {
  struct Case {
    const char* name;
    std::string content;
    std::string err;
    int status;
  };
  std::string binary;
  // Since 131 is odd, every 256 consecutive values of i give each byte once, so the 4096 bytes
  // hold every byte value 16 times.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
  const std::string too_short = "Chart is shorter than one 4-beat bar";
  const std::vector<Case> cases = {
      {"empty file", "", failure_report(too_short, too_short), 2},
      {"only blank lines", "\n \t\n\n", failure_report(too_short, too_short), 2},
      {"NUL bytes", std::string("Name: a\0b\n\0\n", 12),
       failure_report("Invalid input line: \\000", "Invalid input line: " + std::string(1, '\0')), 2},
      {"CR-LF line ends", "Name: x\r\n\r\n|C |\r\n",
       failure_report("Invalid input line: \\013", "Invalid input line: \r"), 2},
      {"1 MB line", std::string(1 << 20, 'z'),
       failure_report("Invalid input line: " + std::string(1 << 20, 'z'),
                      "Invalid input line: " + std::string(1 << 20, 'z')),
       2},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const CommandResult r = run_sorvo({dir.write("input.vrel", c.content)});
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
  }
  const CommandResult r = run_sorvo({dir.write("binary.vrel", binary)});
  // Only the prefix is checked, since the message depends on whichever line fails first.
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("Uncaught exception: Failure(\"")) << r.err;
}

TEST(Driver, UnreadablePaths) {
  TempDir dir;
  // Passing a directory as a file gives a Sys_error with "Is a directory", in the same report form
  // as a missing file.
  const CommandResult r = run_sorvo({dir.path()});
  const std::string text = dir.path() + ": Is a directory";
  EXPECT_EQ(r.err, report("Sys_error(\"" + text + "\")", "Sys_error(\"" + text + "\")"));
  EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace sorvo::testing
