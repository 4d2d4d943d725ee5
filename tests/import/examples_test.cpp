// The README's commands on the inputs in examples/, run as written from the
// repository's root: every command can be tried from a fresh clone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/command.h"

namespace sorvo::testing {
namespace {

// A folder standing for the clone's root: examples/ in it, nothing else.
struct CloneRoot {
  // Links the repository's examples/ into a fresh temporary folder, so relative paths in the
  // README's commands, such as examples/station_songs.txt, resolve as they would from a clone's
  // root.
  CloneRoot() { std::filesystem::create_directory_symlink(SORVO_SOURCE_DIR "/examples", dir.path() + "/examples"); }
  CommandResult run(const std::string& program, const std::vector<std::string>& args) const {
    // Each command runs in the temporary folder, so outputs such as charts/ and roadmaps.html land
    // there and are read back through dir.
    return run_command(program, args, "", dir.path());
  }
  // The chart files in charts/, as the shell's charts/*.vrel gives them.
  std::vector<std::string> charts() const {
    std::vector<std::string> files;
    // Only .vrel files count, so charts/metadata.tsv, which the importer also writes there, is
    // left out.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/charts")) {
      if (entry.path().extension() == ".vrel") files.push_back("charts/" + entry.path().filename().string());
    }
    // The directory iterator gives no fixed order, so sorting stands in for the shell's sorted
    // glob and keeps each program's output order the same across runs.
    std::sort(files.begin(), files.end());
    return files;
  }
  TempDir dir;
};

// Options first, then files: with({"-o", "charts"}, example_inputs) gives -o charts followed by
// the three inputs.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// One input of each kind: a text file holding three tunes, a .jazz file and a MusicXML file; their
// order sets the order of the import's output.
const std::vector<std::string> example_inputs = {"examples/station_songs.txt", "examples/quiet_canal.jazz",
                                                 "examples/night_ferry.musicxml"};

TEST(Examples, EveryKindOfInputImportsWithItsFacts) {
  const CloneRoot root;
  const CommandResult imported = root.run(SORVO_IMPORT_BINARY, with({"-o", "charts"}, example_inputs));
  // Charts are listed in input order and, within station_songs.txt, in the order its tunes appear,
  // which the index column of metadata.tsv repeats.
  EXPECT_EQ(imported.out,
            "charts/harbour-lights-blues.vrel: 12 bars\n"
            "charts/lantern-waltz.vrel: 24 bars\n"
            "charts/rainy-platform.vrel: 16 bars\n"
            "charts/quiet-canal.vrel: 32 bars\n"
            "charts/night-ferry.vrel: 16 bars\n");
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(imported.status, 0);
  // Composers in reading order, and a tempo only where the source gives one.
  EXPECT_EQ(root.dir.read("charts/metadata.tsv"),
            "file\ttitle\tcomposer\tyear\tstyle\tkey\tmeter\ttempo\tsource\tindex\tbars\tnotes\tsections\n"
            "harbour-lights-blues.vrel\tHarbour Lights Blues\tAda Penn\t\tMedium Swing\tF\t4/4\t132\t"
            "examples/station_songs.txt\t1\t12\t\tA:12\n"
            "lantern-waltz.vrel\tLantern Waltz\tBen Okoro\t\tJazz Waltz\tDm\t3/4\t\texamples/station_songs.txt\t2\t24\t\t"
            "A:8 A:8 B:8\n"
            "rainy-platform.vrel\tRainy Platform\tPenn-Okoro\t\tBossa Nova\tEb\t4/4\t144\t"
            "examples/station_songs.txt\t3\t16\t\tA:8 A:8\n"
            "quiet-canal.vrel\tQuiet Canal\tAda Penn\t2026\t\tG\t4/4\t\texamples/quiet_canal.jazz\t1\t32\t\t"
            "A:8 A:8 B:8 A:8\n"
            "night-ferry.vrel\tNight Ferry\tAda Penn\t\t\tCm\t4/4\t112\texamples/night_ferry.musicxml\t1\t16\t\t\n");
  // Lantern Waltz has an empty tempo column, so its chart has no Tempo line at all, while Rainy
  // Platform's 144 gets a line of its own.
  EXPECT_EQ(root.dir.read("charts/lantern-waltz.vrel").find("Tempo"), std::string::npos);
  EXPECT_NE(root.dir.read("charts/rainy-platform.vrel").find("\nTempo: 144\n"), std::string::npos);
}

TEST(Examples, TheReadmesCommandsRunOnThem) {
  const CloneRoot root;
  ASSERT_EQ(root.run(SORVO_IMPORT_BINARY, with({"-o", "charts"}, example_inputs)).status, 0);
  const std::vector<std::string> charts = root.charts();
  // Three charts from station_songs.txt and one each from the other two inputs.
  ASSERT_EQ(charts.size(), 5u);
  const CommandResult analysed = root.run(SORVO_BINARY, charts);
  EXPECT_EQ(analysed.err, "");
  EXPECT_EQ(analysed.status, 0);
  EXPECT_NE(analysed.out.find("| Dm7b5 G7 |"), std::string::npos);
  const CommandResult summary = root.run(SORVO_EXPORT_BINARY, with({"--summary"}, charts));
  EXPECT_EQ(summary.status, 0);
  // Six line breaks for five charts: one line more than there are charts.
  EXPECT_EQ(std::count(summary.out.begin(), summary.out.end(), '\n'), 6);

  // The viewer takes finished .vrel charts and raw inputs in one call and writes roadmaps.html
  // into the working folder; Ben Okoro is Lantern Waltz's composer from station_songs.txt.
  const CommandResult view = root.run(SORVO_VIEW_BINARY, {"examples/corner_turnaround.vrel", "examples/late_tram_home.vrel",
                                                          "examples/porch_waltz.vrel", "examples/slow_boat_blues.vrel",
                                                          "examples/station_songs.txt", "examples/quiet_canal.jazz"});
  EXPECT_EQ(view.err, "");
  EXPECT_EQ(view.status, 0);
  EXPECT_NE(root.dir.read("roadmaps.html").find("<span>by <b>Ben Okoro</b></span>"), std::string::npos);

  const CommandResult scores = root.run(
      SORVO_EXPORT_BINARY, {"--musicxml", "-o", "scores", "examples/night_ferry.musicxml", "examples/quiet_canal.jazz"});
  // Each score keeps the bar count the import reported for the same input.
  EXPECT_EQ(scores.out, "scores/night-ferry.musicxml: 16 bars\nscores/quiet-canal.musicxml: 32 bars\n");
  EXPECT_EQ(scores.status, 0);
}

// The corpus study's script, on the one example that has a year.
TEST(Examples, TheCorpusStudyScriptRuns) {
  const CloneRoot root;
  ASSERT_EQ(root.run(SORVO_IMPORT_BINARY, with({"-o", "charts"}, example_inputs)).status, 0);
  // The export files are written into the root, the folder the script is run from.
  ASSERT_EQ(root.run(SORVO_EXPORT_BINARY, with({"-o", "standards.tsv"}, root.charts())).status, 0);
  ASSERT_EQ(root.run(SORVO_EXPORT_BINARY, with({"--summary", "-o", "summary.tsv"}, root.charts())).status, 0);
  const CommandResult study = root.run("/usr/bin/python3", {"examples/decades.py"});
  EXPECT_EQ(study.err, "");
  // Only Quiet Canal carries a year (2026), so the table has a single 2020s row with one tune.
  EXPECT_EQ(study.out,
            "decade  tunes  fourths  in_ii_v  secondary/tune  key_changes/tune\n"
            "2020s      1    0.744    0.696            4.00              3.00\n");
  EXPECT_EQ(study.status, 0);
}

}  // namespace
}  // namespace sorvo::testing
