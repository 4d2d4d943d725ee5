// Writing a command's output: a failure is told once, with the output's name
// and the cause, whether opening, writing or closing failed.
#include "report/output.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace sorvo::report
