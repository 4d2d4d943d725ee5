// sorvo-export --musicxml and --mxl as whole programs: the lead sheets of
// the example charts and fixtures are valid MusicXML and read back through
// sorvo-import to the same charts and analyses; failures, names and
// replacements are reported as sorvo-import reports them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"

namespace sorvo::testing {
namespace {

// Runs the export binary with empty standard input, in cwd when one is given.
CommandResult run_export(const std::vector<std::string>& args, const std::string& cwd = "") {
  return run_command(SORVO_EXPORT_BINARY, args, "", cwd);
}

// The charts the tests export: the examples and the roadmap page's fixtures,
// which hold every kind of reading, arrow and bracket, a 3/4 tune and texts
// to escape.
std::vector<std::string> fixture_charts() {
  // Takes the .vrel files of both folders except one whose stem is "broken". They are sorted
  // because directory_iterator gives no fixed order, which keeps the chart list and the report
  // lines in the same order.
  std::vector<std::string> charts;
  for (const char* folder : {"/examples", "/tests/view/charts"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SORVO_SOURCE_DIR) + folder)) {
      if (entry.path().extension() == ".vrel" && entry.path().stem() != "broken") charts.push_back(entry.path());
    }
  }
  std::sort(charts.begin(), charts.end());
  return charts;
}

std::vector<std::string> report_lines(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream stream(report);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The file each report line names, in order.
std::vector<std::string> reported_files(const std::string& report) {
  std::vector<std::string> files;
  // The file is the text before the first ": ". A line without one is kept whole, since find then
  // gives npos.
  for (const std::string& line : report_lines(report)) files.push_back(line.substr(0, line.find(": ")));
  return files;
}

// Whether xmllint validates every file against the MusicXML 4.0 schema
// (or the container schema); skips the test when either is missing.
void expect_valid(const std::vector<std::string>& files, const std::string& schema_file = "musicxml.xsd") {
  const std::string schema = SORVO_MUSICXML_SCHEMA;
  // The test is skipped unless both the schema file in SORVO_MUSICXML_SCHEMA and /usr/bin/xmllint
  // exist.
  if (!std::filesystem::exists(schema + "/" + schema_file) || !std::filesystem::exists("/usr/bin/xmllint")) {
    GTEST_SKIP() << "needs xmllint and the MusicXML schema in " << schema;
  }
  // The catalog lets xmllint find the schema's imports locally, since --nonet forbids fetching
  // them. All files go into one call, so status 0 means every one validated. Paths are
  // single-quoted and must not hold a single quote.
  std::string command = "XML_CATALOG_FILES='" + schema + "/catalog.xml' exec xmllint --noout --nonet --schema '" +
                        schema + "/" + schema_file + "'";
  for (const std::string& file : files) command += " '" + file + "'";
  const CommandResult result = run_command("/bin/sh", {"-c", command});
  EXPECT_EQ(result.status, 0) << result.err;
}

// Exports the charts in the form given, reads the scores back and compares
// the analyses sorvo prints.
void expect_read_back(const std::string& form, bool validate) {
  TempDir dir;
  const std::vector<std::string> charts = fixture_charts();
  // All charts are exported into one scores directory. One report line comes back per chart, in
  // argument order, as "path: N bars".
  std::vector<std::string> args = {form, "-o", dir.path() + "/scores"};
  args.insert(args.end(), charts.begin(), charts.end());
  const CommandResult exported = run_export(args);
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  const std::vector<std::string> scores = reported_files(exported.out);
  ASSERT_EQ(scores.size(), charts.size());
  std::vector<std::string> import_args = {"-o", dir.path() + "/back"};
  import_args.insert(import_args.end(), scores.begin(), scores.end());
  const CommandResult imported = run_command(SORVO_IMPORT_BINARY, import_args);
  ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
  const std::vector<std::string> back = reported_files(imported.out);
  ASSERT_EQ(back.size(), charts.size());
  const std::vector<std::string> export_lines = report_lines(exported.out);
  const std::vector<std::string> import_lines = report_lines(imported.out);
  for (std::size_t i = 0; i < charts.size(); ++i) {
    // bars is the report from ": " on, e.g. ": 4 bars". The import must report the same tail for
    // the chart read back.
    const std::string bars = export_lines[i].substr(export_lines[i].find(": "));
    if (charts[i].ends_with("/arrows.vrel")) {
      // Its bar of five chords in four beats gives the last none: a chord
      // symbol has no place after the bar's end, and the reader says so.
      EXPECT_EQ(import_lines[i], back[i] + bars + "; 1 chord after the end of their bar left out");
      continue;
    }
    EXPECT_EQ(import_lines[i], back[i] + bars);
    // Beyond the bar count, sorvo must print the same analysis for the chart read back as for the
    // original.
    EXPECT_EQ(run_sorvo({back[i]}).out, run_sorvo({charts[i]}).out) << charts[i];
  }
  // Only the plain MusicXML files are validated; the compressed run passes false.
  if (validate) expect_valid(scores);
}

TEST(ExportScores, TheChartsReadBackFromMusicxmlAsTheSameChartsAndAnalyses) { expect_read_back("--musicxml", true); }

TEST(ExportScores, TheChartsReadBackFromCompressedMusicxml) { expect_read_back("--mxl", false); }

TEST(ExportScores, EveryTuneOfAnInputIsWrittenAndFailuresAreReported) {
  TempDir dir;
  // The inputs are a bad chord, a missing file, a chart too short, a jazz-format tune whose title
  // lists its article last, and a title holding XML-special characters.
  dir.write("bad.vrel", "Name: Bad Chord\n|C | Q7 |\n");
  dir.write("short.vrel", "Name: Short\nMeter: 3/4\n|C |\n");
  dir.write("tune.jazz", "!!!OTL: Tune, The\n!!!COM: Someone\n**jazz\n*M4/4\n*C:\n1C:maj7\n=\n2D:min7\n2G7\n==\n*-\n");
  dir.write("title.vrel", "Name: Tom & <Jerry> \"Blues\"\n|C | F | C | C |\n");
  const CommandResult result =
      run_export({"--musicxml", "-o", "out", "bad.vrel", "gone.vrel", "short.vrel", "tune.jazz", "title.vrel"}, dir.path());
  // Charts that fail are reported on standard output as skipped, by tune name and file. Written
  // scores take their name from the title: "Tune, The" gives the-tune and "Tom & <Jerry>
  // \"Blues\"" gives tom-jerry-blues.
  EXPECT_EQ(result.out,
            "skipped \"Bad Chord\" (bad.vrel): Failure(\"Invalid chord: Q7\")\n"
            "skipped \"Short\" (short.vrel): Failure(\"Chart is shorter than one 4-beat bar\")\n"
            "out/the-tune.musicxml: 2 bars\n"
            "out/tom-jerry-blues.musicxml: 4 bars\n");
  // Only the unreadable file goes to standard error. With the skipped charts it makes the status
  // 1.
  EXPECT_EQ(result.err, "sorvo-export: gone.vrel: Sys_error(\"gone.vrel: No such file or directory\")\n");
  EXPECT_EQ(result.status, 1);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/out")) written.push_back(entry.path().filename());
  std::sort(written.begin(), written.end());
  // Exactly the two scores that succeeded exist; nothing is written for a skipped chart.
  EXPECT_EQ(written, (std::vector<std::string>{"the-tune.musicxml", "tom-jerry-blues.musicxml"}));
  const std::string score = dir.read("out/tom-jerry-blues.musicxml");
  // In the XML text, &, < and > are escaped and the double quotes are left as they are.
  EXPECT_NE(score.find("<work-title>Tom &amp; &lt;Jerry&gt; \"Blues\"</work-title>"), std::string::npos);
  EXPECT_NE(dir.read("out/the-tune.musicxml").find("<creator type=\"composer\">Someone</creator>"), std::string::npos);
  const CommandResult back = run_command(SORVO_IMPORT_BINARY, {"-o", "back", "out/tom-jerry-blues.musicxml"}, "", dir.path());
  EXPECT_EQ(back.out, "back/tom-jerry-blues.vrel: 4 bars\n");
  // The first 33 characters are the 28-character Name line, unescaped, and then the start of the
  // Meter line.
  EXPECT_EQ(dir.read("back/tom-jerry-blues.vrel").substr(0, 33), "Name: Tom & <Jerry> \"Blues\"\nMeter");
  expect_valid({dir.path() + "/out/tom-jerry-blues.musicxml", dir.path() + "/out/the-tune.musicxml"});
}

TEST(ExportScores, ATempoOnlyWhereTheSourceWritesOne) {
  TempDir dir;
  dir.write("fast.vrel", "Name: Fast\nTempo: 240\n|C | F |\n");
  dir.write("plain.vrel", "Name: Plain\n|C | F |\n");
  dir.write("tune.jazz", "!!!OTL: Tune\n**jazz\n*M4/4\n*C:\n1C:maj7\n=\n1F:maj7\n==\n*-\n");
  ASSERT_EQ(run_export({"--musicxml", "fast.vrel", "plain.vrel", "tune.jazz"}, dir.path()).status, 0);
  // Only the chart with a Tempo line gets a sound tempo. The other two scores hold no "tempo"
  // anywhere.
  EXPECT_NE(dir.read("fast.musicxml").find("<sound tempo=\"240\""), std::string::npos);
  for (const char* score : {"plain.musicxml", "tune.musicxml"}) {
    EXPECT_EQ(dir.read(score).find("tempo"), std::string::npos) << score;
  }
}

TEST(ExportScores, AFileOfAnotherContentIsKeptUnlessForced) {
  TempDir dir;
  dir.write("blues.vrel", "Name: Blues\n|F7 | Bb7 | F7 | C7 |\n");
  EXPECT_EQ(run_export({"--musicxml", "blues.vrel"}, dir.path()).out, "blues.musicxml: 4 bars\n");
  const std::string first = dir.read("blues.musicxml");
  // The same score again leaves the file as it is.
  EXPECT_EQ(run_export({"--musicxml", "blues.vrel"}, dir.path()).out, "blues.musicxml: 4 bars\n");
  dir.write("blues.vrel", "Name: Blues\n|F7 | Bb7 | F7 | F7 |\n");
  const CommandResult kept = run_export({"--musicxml", "blues.vrel"}, dir.path());
  // A score that differs from the existing file goes to a "-2" sibling, the kept file is named,
  // and the status stays 0.
  EXPECT_EQ(kept.out, "blues-2.musicxml: 4 bars; blues.musicxml holds another file, kept\n");
  EXPECT_EQ(kept.status, 0);
  EXPECT_EQ(dir.read("blues.musicxml"), first);
  // --force overwrites the original, so afterwards it equals the "-2" score.
  EXPECT_EQ(run_export({"--musicxml", "--force", "blues.vrel"}, dir.path()).out, "blues.musicxml: 4 bars\n");
  EXPECT_EQ(dir.read("blues.musicxml"), dir.read("blues-2.musicxml"));
  // The compressed form is made the same each time.
  EXPECT_EQ(run_export({"--mxl", "blues.vrel"}, dir.path()).out, "blues.mxl: 4 bars\n");
  const std::string archive = dir.read("blues.mxl");
  EXPECT_EQ(run_export({"--mxl", "blues.vrel"}, dir.path()).out, "blues.mxl: 4 bars\n");
  // Two runs of --mxl give byte-identical archives.
  EXPECT_EQ(dir.read("blues.mxl"), archive);
}

TEST(ExportScores, ScoresAreNotTables) {
  // Score options and table options are refused together in either order, with status 2.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--musicxml", "--summary", "a.vrel"},
                                               std::vector<std::string>{"--format", "tsv", "--mxl", "a.vrel"}}) {
    const CommandResult result = run_export(args);
    EXPECT_TRUE(result.err.starts_with(
        "sorvo-export: --musicxml and --mxl write scores, not tables: no --format, --summary or --totals\n"));
    EXPECT_EQ(result.status, 2);
  }
  TempDir dir;
  dir.write("file", "");
  // A path under a regular file cannot be made a directory. That error is all of standard error,
  // so no message about a.vrel appears.
  const CommandResult blocked = run_export({"--musicxml", "-o", dir.path() + "/file/sub", "a.vrel"});
  EXPECT_EQ(blocked.err, "sorvo-export: cannot create " + dir.path() + "/file/sub: Not a directory\n");
  EXPECT_EQ(blocked.status, 2);
}

}  // namespace
}  // namespace sorvo::testing
