/*
 * Tests OutputFolder, which writes files into one folder through drafts, temporary files named
 * ".sorvo-" plus the writing process id, that are then put in place by replace, place_new or a
 * Batch. replace swaps whatever the name holds, a file or a link, without following it; place_new
 * writes only where the name is free or already holds the same content; read returns only regular
 * files. A draft that is not put in place is removed when it goes out of scope, and
 * remove_leftovers deletes drafts of processes that have ended. A Batch holds its drafts until it
 * ends and then calls each one's placing action in the order added.
 */
#include "report/output_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
  // Sorting makes the comparison independent of the order the directory listing happens to give.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

TEST(OutputFolder, ReplacesAFileOrALinkWithoutFollowingIt) {
  TempDir dir;
  TempDir outside;
  const std::string target = outside.write("target", "precious\n");
  // The link leads outside the folder; replacing must swap the link itself, so the target keeps
  // its content and the name becomes a regular file.
  fs::create_symlink(target, dir.path() + "/linked.vrel");
  dir.write("old.vrel", "old\n");
  const OutputFolder folder(dir.path());
  folder.replace("linked.vrel", "new\n");
  folder.replace("old.vrel", "newer\n");
  // An empty content still creates the file, so exactly three names remain and no draft among
  // them.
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
  // Each call writes "tune\n" into a fresh draft and offers it under the name with that same
  // expected content.
  const auto write_new = [&](const std::string& name) {
    OutputFolder::Draft draft = folder.draft();
    draft.write("tune\n");
    return folder.place_new(draft, name, "tune\n");
  };
  EXPECT_EQ(write_new("new.vrel"), OutputFolder::NewFile::written);
  EXPECT_EQ(write_new("same.vrel"), OutputFolder::NewFile::there_already);
  // A link, a folder, a different content and a content that only begins alike all count as taken;
  // longer.vrel shows the whole content is compared, not a prefix.
  for (const char* taken : {"link.vrel", "folder.vrel", "other.vrel", "longer.vrel"}) {
    EXPECT_EQ(write_new(taken), OutputFolder::NewFile::name_taken) << taken;
  }
  EXPECT_EQ(dir.read("new.vrel"), "tune\n");
  EXPECT_EQ(dir.read("other.vrel"), "another tune\n");
  EXPECT_EQ(testing::read_file(target), "");
  EXPECT_TRUE(fs::is_symlink(dir.path() + "/link.vrel"));
  // Six names are the five made above plus new.vrel, so none of the refused drafts stayed on disk.
  EXPECT_EQ(names_in(dir.path()).size(), 6u);
}

TEST(OutputFolder, ReadsOnlyRegularFiles) {
  TempDir dir;
  const std::string file = dir.write("table.tsv", "a\tb\n");
  fs::create_symlink(file, dir.path() + "/link.tsv");
  const OutputFolder folder(dir.path());
  EXPECT_EQ(folder.read("table.tsv"), "a\tb\n");
  // A link is refused even though it leads to a regular file, the same as a missing name.
  EXPECT_EQ(folder.read("link.tsv"), std::nullopt);
  EXPECT_EQ(folder.read("missing.tsv"), std::nullopt);
  EXPECT_EQ(folder.path_of("table.tsv"), fs::path(file));
}

TEST(OutputFolder, FailuresNameThePath) {
  TempDir dir;
  // Constructing on a folder that does not exist throws at once rather than at the first write.
  EXPECT_THROW(OutputFolder(dir.path() + "/missing"), std::system_error);
  const OutputFolder folder(dir.path());
  fs::create_directory(dir.path() + "/folder.vrel");
  dir.write("folder.vrel/inside", "");
  try {
    // A non-empty folder at the name cannot be replaced, and the message begins with its full path
    // followed by ": ".
    folder.replace("folder.vrel", "tune\n");
    FAIL() << "a folder was replaced";
  } catch (const std::system_error& error) {
    EXPECT_EQ(std::string(error.what()).find(dir.path() + "/folder.vrel: "), 0u) << error.what();
  }
  // The failed replace leaves no draft behind.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"folder.vrel"});
}

TEST(OutputFolder, ADraftNotPutInPlaceLeavesNothingBehind) {
  TempDir dir;
  dir.write("table.tsv", "old\n");
  const OutputFolder folder(dir.path());
  {
    OutputFolder::Draft draft = folder.draft();
    draft.write("new\n");
    const std::vector<std::string> names = names_in(dir.path());
    // The old table and the draft; the draft sorts first because '.' comes before 't'.
    ASSERT_EQ(names.size(), 2u);
    // Named after the process writing it.
    EXPECT_TRUE(names[0].starts_with(".sorvo-" + std::to_string(getpid()) + "-")) << names[0];
  }
  // Leaving the scope without placing the draft removes it and leaves the old content untouched.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"table.tsv"});
  EXPECT_EQ(dir.read("table.tsv"), "old\n");
}

// Drafts are put in place only at the end of their batch, in the order
// written, each as its own place decides; one that ends the batch takes the
// drafts after it away.
TEST(OutputFolder, ABatchPutsItsDraftsInPlaceInOrderAtItsEnd) {
  TempDir dir;
  dir.write("taken.vrel", "another tune\n");
  const OutputFolder folder(dir.path());
  std::vector<std::string> placed;
  // Places the draft as name, or name-2 when name holds another file.
  const auto as = [&](const std::string& name, bool go_on = true) {
    // name and go_on are captured by value because as has returned before the batch calls the
    // action; placed and folder are captured by reference and outlive the batch.
    return [&, name, go_on](OutputFolder::Draft& draft) {
      placed.push_back(name);
      if (folder.place_new(draft, name + ".vrel", name + "\n") == OutputFolder::NewFile::name_taken) {
        folder.place_new(draft, name + "-2.vrel", name + "\n");
      }
      return go_on;
    };
  };
  {
    OutputFolder::Batch batch(folder);
    batch.add("a\n", as("a"));
    batch.add("taken\n", as("taken"));
    batch.add("b\n", as("b", false));
    batch.add("c\n", as("c"));
    // Five names: taken.vrel plus four drafts already on disk, yet no placing action has run.
    EXPECT_EQ(names_in(dir.path()).size(), 5u);
    EXPECT_TRUE(placed.empty());
    batch.end();
    // b returns false, so c is never placed and its draft goes with the batch.
    EXPECT_EQ(placed, (std::vector<std::string>{"a", "taken", "b"}));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"a.vrel", "b.vrel", "taken-2.vrel", "taken.vrel"}));
    EXPECT_EQ(dir.read("taken-2.vrel"), "taken\n");
    EXPECT_EQ(dir.read("taken.vrel"), "another tune\n");
    // A full batch ends by itself (or sooner, after half a second).
    placed.clear();
    // Three hundred drafts overfill the batch, so it ends by itself at least once within the loop,
    // placing at most 256.
    for (int i = 0; i < 300; ++i) batch.add(std::to_string(i) + "\n", as(std::to_string(i)));
    EXPECT_GT(placed.size(), 0u);
    EXPECT_LE(placed.size(), 256u);
  }
  // The drafts of a batch that did not end are removed with it.
  EXPECT_EQ(names_in(dir.path()).size(), 4u + placed.size());
  // 0 was added first, so whichever batch ended first placed it.
  EXPECT_EQ(dir.read("0.vrel"), "0\n");
}

// The id of a process that has ended.
pid_t ended_process() {
  // The child exits at once and is waited for, so its id names a process that no longer runs.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(OutputFolder, RemovesOnlyTheTemporaryFilesOfEndedProcesses) {
  TempDir dir;
  // Of these names only the ended process's draft is removed; the running process's own draft and
  // the other files are kept.
  const std::string ended = ".sorvo-" + std::to_string(ended_process()) + "-0badcafe.tmp";
  const std::string running = ".sorvo-" + std::to_string(getpid()) + "-0badcafe.tmp";
  const std::vector<std::string> others = {running, ".sorvo-0badcafe.tmp", ".sorvo-1-x.tmp", "notes.tmp", "tune.vrel"};
  dir.write(ended, "half a tu");
  for (const std::string& name : others) dir.write(name, "");
  const OutputFolder folder(dir.path());
  EXPECT_EQ(folder.remove_leftovers(), std::vector<std::string>{ended});
  std::vector<std::string> kept = others;
  std::ranges::sort(kept);
  EXPECT_EQ(names_in(dir.path()), kept);
  // The note names the full path and says the draft came from a run that was killed.
  EXPECT_EQ(leftover_note(folder.path_of(ended)), "removed " + dir.path() + "/" + ended + ", left by a run that was killed");
}

}  // namespace
}  // namespace sorvo::report
