// What the companion commands share, run as whole programs: every message
// names its input and escapes what the input holds, one input is read up to
// the same limit, and the exit statuses follow one rule: 1 for inputs that
// failed while the others were done, 2 for a usage error or an output that
// cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command.h"

namespace sorvo::testing {
namespace {

// A command with the arguments that send its output somewhere harmless, and
// an input it reads without failing.
struct Companion {
  std::string name;
  std::string binary;
  std::vector<std::string> output_args;
  std::string good_input;
};

const std::string chart = "Name: Blues\n|F7 | Bb7 | F7 | C7 |\n";
const std::string jazz = "!!!OTL: Tune\n**jazz\n*M4/4\n*C:\n1C\n=\n1D7\n==\n*-\n";

std::vector<Companion> companions(const TempDir& dir) {
  dir.write("good.vrel", chart);
  dir.write("good.jazz", jazz);
  return {{"sorvo-import", SORVO_IMPORT_BINARY, {"-o", "charts"}, "good.jazz"},
          {"sorvo-export", SORVO_EXPORT_BINARY, {"-o", "table.tsv"}, "good.vrel"},
          {"sorvo-view", SORVO_VIEW_BINARY, {"-o", "page.html"}, "good.vrel"}};
}

CommandResult run(const Companion& companion, const std::vector<std::string>& inputs, const TempDir& dir) {
  std::vector<std::string> args = companion.output_args;
  args.insert(args.end(), inputs.begin(), inputs.end());
  return run_command(companion.binary, args, "", dir.path());
}

TEST(CompanionCommands, AMissingInputIsReportedByNameAndTheOthersAreDone) {
  TempDir dir;
  const std::string missing = "gone\x1b[2J\n.vrel";  // a name that would clear the screen
  const std::string shown = "gone\\027[2J\\n.vrel";
  for (const Companion& companion : companions(dir)) {
    const CommandResult result = run(companion, {missing, companion.good_input}, dir);
    const std::string expected =
        companion.name == "sorvo-import"
            ? "sorvo-import: cannot read " + shown + ": No such file or directory\n"
            : companion.name + ": " + shown + ": Sys_error(\"" + shown + ": No such file or directory\")\n";
    EXPECT_EQ(result.err, expected);
    EXPECT_EQ(result.status, 1) << companion.name;
  }
  EXPECT_EQ(dir.read("charts/tune.vrel").substr(0, 11), "Name: Tune\n");
  EXPECT_NE(dir.read("table.tsv").find("\tBlues\t"), std::string::npos);
  EXPECT_NE(dir.read("page.html").find("<h2>Blues</h2>"), std::string::npos);
}

TEST(CompanionCommands, AnInputIsReadUpToSixteenMebibytesFromAFileOrStandardInput) {
  TempDir dir;
  for (const Companion& companion : companions(dir)) {
    const CommandResult endless = run(companion, {"/dev/zero", companion.good_input}, dir);
    EXPECT_EQ(endless.err, companion.name + ": /dev/zero: larger than 16 MiB, the most one input may hold\n");
    EXPECT_EQ(endless.status, 1) << companion.name;

    std::string line = "exec \"$0\"";
    for (const std::string& arg : companion.output_args) line += " " + arg;
    const CommandResult piped =
        run_command("/bin/sh", {"-c", line + " - " + companion.good_input + " </dev/zero", companion.binary}, "",
                    dir.path());
    EXPECT_EQ(piped.err, companion.name + ": standard input: larger than 16 MiB, the most one input may hold\n");
    EXPECT_EQ(piped.status, 1) << companion.name;
  }
}

TEST(CompanionCommands, UsageErrorsAndOutputsThatCannotBeWrittenGiveStatusTwo) {
  TempDir dir;
  for (const Companion& companion : companions(dir)) {
    const CommandResult unknown = run_command(companion.binary, {"-\x1b[2J", companion.good_input}, "", dir.path());
    EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n') + 1), companion.name + ": unknown option -\\027[2J\n");
    EXPECT_EQ(unknown.status, 2) << companion.name;

    // An output under a file, which cannot be a folder.
    const CommandResult unwritable =
        run_command(companion.binary, {"-o", "good.vrel/out\x07", companion.good_input}, "", dir.path());
    const std::string verb = companion.name == "sorvo-import" ? "create" : "write";
    EXPECT_EQ(unwritable.err, companion.name + ": cannot " + verb + " good.vrel/out\\007: Not a directory\n");
    EXPECT_EQ(unwritable.status, 2) << companion.name;
  }
}

}  // namespace
}  // namespace sorvo::testing
