#include "report/output_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "support/command.h"

namespace sorvo::report {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// The names in a folder, to see that no temporary file is left behind.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

TEST(OutputFolder, ReplacesAFileOrALinkWithoutFollowingIt) {
  TempDir dir;
  TempDir outside;
  const std::string target = outside.write("target", "precious\n");
  fs::create_symlink(target, dir.path() + "/linked.vrel");
  dir.write("old.vrel", "old\n");
  const OutputFolder folder(dir.path());
  folder.replace("linked.vrel", "new\n");
  folder.replace("old.vrel", "newer\n");
  folder.replace("fresh.vrel", "");
  EXPECT_EQ(testing::read_file(target), "precious\n");
  EXPECT_FALSE(fs::is_symlink(dir.path() + "/linked.vrel"));
  EXPECT_EQ(dir.read("linked.vrel"), "new\n");
  EXPECT_EQ(dir.read("old.vrel"), "newer\n");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"fresh.vrel", "linked.vrel", "old.vrel"}));
}

TEST(OutputFolder, WritesANewFileOnlyWhereTheNameIsFreeOrHoldsTheSame) {
  TempDir dir;
  TempDir outside;
  const std::string target = outside.write("target", "");
  fs::create_symlink(target, dir.path() + "/link.vrel");
  fs::create_directory(dir.path() + "/folder.vrel");
  dir.write("same.vrel", "tune\n");
  dir.write("other.vrel", "another tune\n");
  dir.write("longer.vrel", "tune\n\n");
  const OutputFolder folder(dir.path());
  EXPECT_TRUE(folder.write_new("new.vrel", "tune\n"));
  EXPECT_TRUE(folder.write_new("same.vrel", "tune\n"));
  for (const char* taken : {"link.vrel", "folder.vrel", "other.vrel", "longer.vrel"}) {
    EXPECT_FALSE(folder.write_new(taken, "tune\n")) << taken;
  }
  EXPECT_EQ(dir.read("new.vrel"), "tune\n");
  EXPECT_EQ(dir.read("other.vrel"), "another tune\n");
  EXPECT_EQ(testing::read_file(target), "");
  EXPECT_TRUE(fs::is_symlink(dir.path() + "/link.vrel"));
  EXPECT_EQ(names_in(dir.path()).size(), 6u);
}

TEST(OutputFolder, ReadsOnlyRegularFiles) {
  TempDir dir;
  const std::string file = dir.write("table.tsv", "a\tb\n");
  fs::create_symlink(file, dir.path() + "/link.tsv");
  const OutputFolder folder(dir.path());
  EXPECT_EQ(folder.read("table.tsv"), "a\tb\n");
  EXPECT_EQ(folder.read("link.tsv"), std::nullopt);
  EXPECT_EQ(folder.read("missing.tsv"), std::nullopt);
  EXPECT_EQ(folder.path_of("table.tsv"), fs::path(file));
}

TEST(OutputFolder, FailuresNameThePath) {
  TempDir dir;
  EXPECT_THROW(OutputFolder(dir.path() + "/missing"), std::system_error);
  const OutputFolder folder(dir.path());
  fs::create_directory(dir.path() + "/folder.vrel");
  dir.write("folder.vrel/inside", "");
  try {
    folder.replace("folder.vrel", "tune\n");
    FAIL() << "a folder was replaced";
  } catch (const std::system_error& error) {
    EXPECT_EQ(std::string(error.what()).find(dir.path() + "/folder.vrel: "), 0u) << error.what();
  }
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"folder.vrel"});
}

}  // namespace
}  // namespace sorvo::report
