// Writing a command's output: a failure is told once, with the output's name
// and the cause, whether opening, writing or closing failed.
#include "report/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/command.h"

namespace sorvo::report {
namespace {

TEST(Output, WritesAFileWhole) {
  testing::TempDir dir;
  {
    Output output(dir.path() + "/table.tsv");
    output.write("a\t");
    output.write("b\n");
    EXPECT_EQ(output.failure(), std::nullopt);
    EXPECT_EQ(output.close(), std::nullopt);
  }
  EXPECT_EQ(dir.read("table.tsv"), "a\tb\n");
}

TEST(Output, AFileThatCannotBeOpenedFailsAtOnce) {
  testing::TempDir dir;
  Output output(dir.path() + "/none/table.tsv");
  const std::string failure = "cannot write " + dir.path() + "/none/table.tsv: No such file or directory";
  EXPECT_EQ(output.failure(), failure);
  output.write("lost");
  EXPECT_EQ(output.close(), failure);
}

TEST(Output, AWriteThatDoesNotGoThroughIsToldWhenClosing) {
  Output output("/dev/full");
  EXPECT_EQ(output.failure(), std::nullopt);
  // Buffered writes fail when they reach the device: at the latest, on closing.
  output.write(std::string(100000, 'x'));
  output.write("more");
  EXPECT_EQ(output.close(), "cannot write /dev/full: No space left on device");
}

TEST(Output, AFileIsReplacedOnlyWhenClosedWithoutAFailure) {
  testing::TempDir dir;
  const std::string path = dir.write("table.tsv", "old\n");
  {
    Output output(path);
    output.write(std::string(100000, 'x'));
    // Until it is closed, the name holds the old content.
    EXPECT_EQ(dir.read("table.tsv"), "old\n");
  }
  // Given up without closing: the old content stays, the draft goes.
  EXPECT_EQ(dir.read("table.tsv"), "old\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  Output output(path);
  output.write("new\n");
  EXPECT_EQ(output.close(), std::nullopt);
  EXPECT_EQ(dir.read("table.tsv"), "new\n");
}

TEST(Output, ALinkIsKeptAndTheFileItLeadsToReplaced) {
  testing::TempDir dir;
  testing::TempDir elsewhere;
  const std::string target = elsewhere.write("table.tsv", "old\n");
  std::filesystem::create_symlink(target, dir.path() + "/link.tsv");
  Output output(dir.path() + "/link.tsv");
  output.write("new\n");
  EXPECT_EQ(output.close(), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/link.tsv"));
  EXPECT_EQ(testing::read_file(target), "new\n");
}

TEST(Output, TemporaryFilesOfKilledRunsBesideTheFileAreRemoved) {
  testing::TempDir dir;
  // Process ids stop short of 2^22 on Linux.
  const std::string leftover = ".sorvo-99999999-0badcafe.tmp";
  dir.write(leftover, "half");
  Output output(dir.path() + "/table.tsv");
  EXPECT_EQ(output.leftovers(),
            std::vector<std::string>{"removed " + dir.path() + "/" + leftover + ", left by a run that was killed"});
  EXPECT_EQ(output.close(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/" + leftover));
}

}  // namespace
}  // namespace sorvo::report
