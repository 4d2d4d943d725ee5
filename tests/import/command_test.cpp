// The sorvo-import command as a whole: arguments, report lines, files
// written and exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/command.h"
#include "import/ireal/unscramble.h"

namespace sorvo::import {
namespace {

using testing::CommandResult;
using testing::TempDir;
using testing::run_command;

CommandResult run_import(const std::vector<std::string>& args, const std::string& input = "") {
  return run_command(SORVO_IMPORT_BINARY, args, input);
}

// A song of a link; blanks are percent-encoded, as links carry them.
std::string song(const std::string& title, const std::string& music) {
  // The fixed fields come back as composer "Composer", style "Medium Swing", key F and tempo 120.
  // The music passes through unscramble before it is joined.
  std::string text = title + "=Composer==Medium Swing=F==1r34LbKcu7" + unscramble(music) + "==120=0";
  std::string encoded;
  for (char c : text) encoded += c == ' ' ? std::string("%20") : std::string(1, c);
  return encoded;
}

// Every usage error ends with these two lines on standard error.
const std::string usage_error_tail = "Usage: sorvo-import [-o DIR] [--force] INPUT...\nTry 'sorvo-import --help'.\n";

TEST(ImportCommand, VersionAndHelp) {
  CommandResult version = run_import({"--version"});
  EXPECT_EQ(version.out, "sorvo-import " SORVO_VERSION "\n");
  EXPECT_EQ(version.status, 0);
  CommandResult help = run_import({"--help"});
  EXPECT_TRUE(help.out.starts_with("Usage: sorvo-import [-o DIR] [--force] INPUT...\n\n"));
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);
}

TEST(ImportCommand, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  };
  // No input, an unknown option, and -o without a directory are each usage errors: nothing on
  // standard output and exit status 2.
  for (const Case& c : {Case{{}, "sorvo-import: no input given\n"},
                        Case{{"-x", "a"}, "sorvo-import: unknown option -x\n"},
                        Case{{"a", "-o"}, "sorvo-import: option -o needs a directory\n"}}) {
    CommandResult result = run_import(c.args);
    EXPECT_EQ(result.err, c.first_line + usage_error_tail);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 2);
  }
}

TEST(ImportCommand, WritesEachTuneOfAPlaylistFromStandardInput) {
  TempDir dir;
  // Two songs joined by "===", with the playlist name last. Each tune gets its own file.
  std::string playlist = "<a href=\"irealb://" + song("Blues, The", "{*AT44F7XyQ|Bb7XyQ}") + "===" +
                         song("Waltz", "T34C^7XyQ|D-7 G7|") + "===My List\">My List</a>";
  // "-" reads standard input. The charts directory does not exist beforehand, so -o must create
  // it.
  CommandResult result = run_import({"-o", dir.path() + "/charts", "-"}, playlist);
  // "Blues, The" is turned round to "The Blues" and named the-blues.vrel.
  EXPECT_EQ(result.out, dir.path() + "/charts/the-blues.vrel: 4 bars\n" + dir.path() + "/charts/waltz.vrel: 2 bars\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("charts/the-blues.vrel"),
            "Name: The Blues\nMeter: 4/4\nStyle: Medium Swing\nKey: F\nTempo: 120\nSections: 2A 2A\n\n|F7 |Bb7 |F7 |Bb7 |\n");
  EXPECT_EQ(dir.read("charts/waltz.vrel"),
            "Name: Waltz\nMeter: 3/4\nStyle: Medium Swing\nKey: F\nTempo: 120\n\n|CMaj7 |Dm7 _ G7 |\n");
  // The analyser reads what was written.
  CommandResult analysis = run_command(SORVO_BINARY, {dir.path() + "/charts/the-blues.vrel"});
  // The analyser must read the written chart with nothing on standard error.
  EXPECT_EQ(analysis.err, "");
  EXPECT_EQ(analysis.status, 0);
}

// Two standards as their charts write them: Cherokee plays A A B A, its 2nd
// ending with a Fine and its bridge closing with "D.C. al 2nd ending"; Cheek
// To Cheek does the same after a repeated B and a C section.
TEST(ImportCommand, PlaysStandardsOnceThroughAtTheirKnownLengths) {
  TempDir dir;
  CommandResult result = run_import({"-o", dir.path(), SORVO_SOURCE_DIR "/tests/import/ireal/two_standards.txt"});
  EXPECT_EQ(result.out, dir.path() + "/cherokee.vrel: 64 bars\n" + dir.path() + "/cheek-to-cheek.vrel: 72 bars\n");
  EXPECT_EQ(result.status, 0);
}

TEST(ImportCommand, ASkippedTuneIsReportedAndTheOthersWritten) {
  TempDir dir;
  // The first song's music is blank and the second holds C4, which cannot be written, so both are
  // skipped. The third, also titled Tune, takes tune.vrel because the skipped one claimed no name.
  std::string input = dir.write("list.txt", "irealb://Nothing=Me==Swing=C==%20%20%20==0=0===" +
                                                song("Tune", "T44C4 |") + "===" + song("Tune", "T44C |") + "===L\n");
  CommandResult result = run_import({"-o", dir.path(), input});
  EXPECT_EQ(result.out, "skipped \"Nothing\" (" + input + "): empty chart\n" + "skipped \"Tune\" (" + input +
                            "): cannot write C4; 1 bar without a chord left out\n" + dir.path() + "/tune.vrel: 1 bar\n");
  EXPECT_EQ(result.status, 1);
}

TEST(ImportCommand, AnUnreadableInputIsReportedAndTheOthersImported) {
  TempDir dir;
  std::string jazz = dir.write("tune.jazz", "!!!OTL: Tune\n**jazz\n*M4/4\n*C:\n1C\n=\n1D7\n==\n*-\n");
  std::string neither = dir.write("notes.txt", "no chart here\n");
  // A missing file and a file with no chart data are reported on standard error, and the run goes
  // on. The same jazz file given twice is written twice, the second time as tune-2.vrel.
  CommandResult result = run_import({"-o", dir.path(), dir.path() + "/missing.txt", neither, jazz, jazz});
  EXPECT_EQ(result.err, "sorvo-import: cannot read " + dir.path() + "/missing.txt: No such file or directory\n" +
                            "sorvo-import: " + neither + ": no irealb://, irealbook:// or **jazz data\n");
  EXPECT_EQ(result.out, dir.path() + "/tune.vrel: 2 bars\n" + dir.path() + "/tune-2.vrel: 2 bars\n");
  EXPECT_EQ(result.status, 1);
}

TEST(ImportCommand, AFileHoldingSomethingElseIsKeptUnlessForced) {
  TempDir dir;
  const std::string input = dir.write("list.txt", "irealb://" + song("Tune", "T44C |") + "\n");
  const std::string written = "Name: Tune\nMeter: 4/4\nStyle: Medium Swing\nKey: F\nTempo: 120\n\n|C |\n";
  dir.write("tune.vrel", "another tune\n");
  CommandResult kept = run_import({"-o", dir.path(), input});
  // An existing tune.vrel with other contents is left alone, and the chart goes to tune-2.vrel
  // with the reason in the report.
  EXPECT_EQ(kept.out, dir.path() + "/tune-2.vrel: 1 bar; tune.vrel holds another file, kept\n");
  EXPECT_EQ(kept.status, 0);
  EXPECT_EQ(dir.read("tune.vrel"), "another tune\n");
  EXPECT_EQ(dir.read("tune-2.vrel"), written);

  // The same tune again leaves its file as it is.
  dir.write("tune.vrel", written);
  // A file already holding exactly this chart is reused, not renamed.
  EXPECT_EQ(run_import({"-o", dir.path(), input}).out, dir.path() + "/tune.vrel: 1 bar\n");

  dir.write("tune.vrel", "another tune\n");
  CommandResult forced = run_import({"--force", "-o", dir.path(), input});
  EXPECT_EQ(forced.out, dir.path() + "/tune.vrel: 1 bar\n");
  EXPECT_EQ(dir.read("tune.vrel"), written);
}

TEST(ImportCommand, APlantedLinkIsNeverFollowed) {
  TempDir dir;
  TempDir outside;
  const std::string target = outside.write("precious", "precious\n");
  // tune.vrel is a symbolic link to a file in another directory.
  std::filesystem::create_symlink(target, dir.path() + "/tune.vrel");
  const std::string input = dir.write("list.txt", "irealb://" + song("Tune", "T44C |") + "\n");
  EXPECT_EQ(run_import({"-o", dir.path(), input}).out, dir.path() + "/tune-2.vrel: 1 bar; tune.vrel holds another file, kept\n");
  EXPECT_EQ(testing::read_file(target), "precious\n");
  EXPECT_EQ(run_import({"--force", "-o", dir.path(), input}).out, dir.path() + "/tune.vrel: 1 bar\n");
  EXPECT_EQ(testing::read_file(target), "precious\n");
  // Even under --force, the link itself is replaced by a regular file and its target stays
  // unchanged.
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() + "/tune.vrel"));
}

TEST(ImportCommand, LongAndHostileTitlesGiveSafeNamesAndEscapedReports) {
  TempDir dir;
  const std::string long_title(300, 'a');
  const std::string hostile = "Evil%0Askipped%20%22x%22%20(y):%20forged%1B[2J";
  // Two 300-character titles are cut to the same 100-character stem, so the second gets -2. The
  // hostile title is written once as lowercase words joined by hyphens, and its copy with empty
  // music is skipped.
  const std::string input = dir.write("list.txt", "irealb://" + song(long_title, "T44C |") + "===" + song(long_title + "b", "T44D |") +
                                                      "===" + song(hostile, "T44E |") + "===" + song(hostile, "") + "===L\n");
  CommandResult result = run_import({"-o", dir.path(), input});
  const std::string stem(100, 'a');
  // The skip report shows the title's newline and escape character as escapes, so the title cannot
  // start a report line of its own.
  EXPECT_EQ(result.out, dir.path() + "/" + stem + ".vrel: 1 bar\n" + dir.path() + "/" + stem + "-2.vrel: 1 bar\n" +
                            dir.path() + "/evil-skipped-x-y-forged-2j.vrel: 1 bar\n" +
                            "skipped \"Evil\\nskipped \"x\" (y): forged\\027[2J\" (" + input + "): empty chart\n");
  EXPECT_EQ(result.status, 1);
}

TEST(ImportCommand, AReportThatCannotBeWrittenEndsWithStatusTwo) {
  TempDir dir;
  const std::string input = dir.write("list.txt", "irealb://" + song("Tune", "T44C |") + "\n");
  // /dev/full accepts no bytes, so every write to it fails with "No space left on device".
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"--version"}, {"-o", dir.path(), input}}) {
    // The expected message shows that the descriptor stands in as the command's standard output.
    CommandResult result = run_command(SORVO_IMPORT_BINARY, args, "", "", full);
    EXPECT_EQ(result.err, "sorvo-import: cannot write standard output: No space left on device\n") << args[0];
    // A report that cannot be written gives status 2, even for --help and --version.
    EXPECT_EQ(result.status, 2) << args[0];
  }
  close(full);
  // The chart file is written even though its report line is not.
  EXPECT_EQ(dir.read("tune.vrel").substr(0, 11), "Name: Tune\n");
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVO_TESTS_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SORVO_TESTS_SANITIZED
#endif
#ifdef SORVO_TESTS_SANITIZED
// Set when AddressSanitizer is on, detected through the Clang feature test or the GCC macro.
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// Memory runs out (under a cap on the address space) on a tune of 400,000
// bars: the importer reports it and goes on. Sanitizers reserve more address
// space than any such cap, and end the run on a failed allocation.
TEST(ImportCommand, RunningOutOfMemoryIsReported) {
  if (sanitized) GTEST_SKIP() << "sanitized build";
  TempDir dir;
  std::string music;
  for (int bar = 0; bar < 400000; ++bar) music += "C7|";
  const std::string big = dir.write("big.txt", "irealbook://Big=C=S=C=n=" + music);
  const std::string small = dir.write("small.txt", "irealb://" + song("Tune", "T44C |") + "\n");
  // The shell caps its virtual memory at 60000 KiB and then execs the importer in its own place,
  // so the cap carries over. The words after the script become $0 to $3.
  CommandResult result = run_command("/bin/sh", {"-c", "ulimit -v 60000; exec \"$0\" -o \"$1\" \"$2\" \"$3\"",
                                                 SORVO_IMPORT_BINARY, dir.path(), big, small});
  EXPECT_EQ(result.err, "sorvo-import: " + big + ": out of memory\n");
  // After the big input fails for lack of memory, the small one is still written, and the failure
  // gives status 1.
  EXPECT_EQ(result.out, dir.path() + "/tune.vrel: 1 bar\n");
  EXPECT_EQ(result.status, 1);
}

const std::string metadata_header =
    "file\ttitle\tcomposer\tyear\tstyle\tkey\tmeter\ttempo\tsource\tindex\tbars\tnotes\tsections\n";

TEST(ImportCommand, WritesAMetadataTableBesideTheCharts) {
  TempDir dir;
  // Two composers, each written surname first, are joined as "Jane Doe; Rick Roe". The key e-: is
  // written as Ebm, and the 5/4 meter is noted as written in 4/4.
  std::string jazz = dir.write("take.jazz",
                               "!!!OTL: Take, The\n!!!COM1: Doe, Jane\n!!!COM2: Roe, Rick\n!!!ODT: 1959\n**jazz\n"
                               "*M5/4\n*e-:\n2.E-:min\n2B-:min7\n=\n1D7;\n4r\n=\n*-\n");
  std::string links = dir.write("list.html", "irealb://" + song("Blues, The", "T44F7XyQ|Bb7XyQ") + "===" +
                                                 song("Waltz", "*iT34C^7XyQ|") + "===L\n");
  CommandResult result = run_import({"-o", dir.path() + "/charts", jazz, links});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  // Each row gives the chart file, its header fields, the source path, the tune's place in that
  // source counted from 1, the bar count, its notes joined by "; ", and its sections.
  EXPECT_EQ(dir.read("charts/metadata.tsv"),
            metadata_header +
                "the-take.vrel\tThe Take\tJane Doe; Rick Roe\t1959\t\tEbm\t5/4\t\t" + jazz +
                "\t1\t2\t1 rest held the chord before; 2 bars in 5/4 written as 4/4; rounded to whole beats: bar 1\t\n"
                "the-blues.vrel\tThe Blues\tComposer\t\tMedium Swing\tF\t4/4\t120\t" + links + "\t1\t2\t\t\n"
                "waltz.vrel\tWaltz\tComposer\t\tMedium Swing\tF\t3/4\t120\t" + links + "\t2\t1\t\ti:1\n");
}

TEST(ImportCommand, ALaterImportUpdatesTheRowsOfItsFilesAndKeepsTheOthers) {
  // A table written before the sections column: its rows keep their place
  // and gain an empty one.
  TempDir dir;
  // The header without its last column, the sections one.
  const std::string old_header = metadata_header.substr(0, metadata_header.rfind('\t')) + "\n";
  dir.write("metadata.tsv", old_header + "old.vrel\tOld\t\t1930\t\tC\t4/4\t\told.jazz\t1\t8\t\r\n" +
                                "tune.vrel\tTune\t\t\t\tC\t4/4\t\tfirst.jazz\t1\t8\t\n");
  CommandResult result = run_import({"-o", dir.path(), "-"}, "!!!OTL: Tune\n!!!ODT: 1941\n*M3/4\n*>A\n2.C\n=\n");
  EXPECT_EQ(result.status, 0);
  // The old row keeps its place, loses its carriage return and gains an empty sections cell. The
  // tune.vrel row is rewritten in full, so its old key C is now empty.
  EXPECT_EQ(dir.read("metadata.tsv"), metadata_header + "old.vrel\tOld\t\t1930\t\tC\t4/4\t\told.jazz\t1\t8\t\t\n" +
                                          "tune.vrel\tTune\t\t1941\t\t\t3/4\t\tstandard input\t1\t1\t\tA:1\n");
}

TEST(ImportCommand, AMetadataTableOfAnotherKindStopsTheImport) {
  TempDir dir;
  dir.write("metadata.tsv", "title\tyear\nMine\t1950\n");
  CommandResult result = run_import({"-o", dir.path(), "-"}, "!!!OTL: Tune\n*M4/4\n1C\n=\n");
  // A table whose header is not the importer's stops the run with status 2, leaves standard output
  // empty, and leaves the file as it was.
  EXPECT_EQ(result.err, "sorvo-import: " + dir.path() +
                            "/metadata.tsv is not a metadata table of sorvo-import; move it away to import here\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(dir.read("metadata.tsv"), "title\tyear\nMine\t1950\n");

  // Nor is a link followed to a table elsewhere.
  TempDir linked;
  const std::string table = dir.path() + "/metadata.tsv";
  // The output directory's metadata.tsv is a link to that foreign table. The import stops with
  // status 2, and neither the link nor its target changes.
  std::filesystem::create_symlink(table, linked.path() + "/metadata.tsv");
  EXPECT_EQ(run_import({"-o", linked.path(), "-"}, "!!!OTL: Tune\n*M4/4\n1C\n=\n").status, 2);
  EXPECT_TRUE(std::filesystem::is_symlink(linked.path() + "/metadata.tsv"));
  EXPECT_EQ(dir.read("metadata.tsv"), "title\tyear\nMine\t1950\n");
}

}  // namespace
}  // namespace sorvo::import
