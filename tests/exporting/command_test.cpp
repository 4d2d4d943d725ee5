// The sorvo-export command as a whole: arguments, the rows in both formats,
// charts that fail, the summary and the exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"

namespace sorvo::testing {
namespace {

// Runs the export binary with empty standard input, in cwd when one is given, so relative chart
// names in the tests resolve inside a TempDir and show up as given in the file column.
CommandResult run_export(const std::vector<std::string>& args, const std::string& cwd = "") {
  return run_command(SORVO_EXPORT_BINARY, args, "", cwd);
}

// Replaces every occurrence of from. The search resumes after the inserted text (at + to.size()),
// so text that the replacement itself brings in is never replaced again. For example, each
// "waltz.vrel\t" becomes "-\t" once per row.
std::string replaced_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// One TSV line of the given cells.
std::string tsv(const std::vector<std::string>& cells) {
  std::string line;
  // Cells are joined by one tab with nothing escaped, so a cell given here must already hold the
  // export's escaped form, as tune does with "Tab\\there\\\\".
  for (const std::string& cell : cells) line += (line.empty() ? "" : "\t") + cell;
  return line + "\n";
}

// The twenty chord-table columns in the order the export writes them. The tests that index rows by
// position rely on it: 4 is beat, 5 onset, 13 numeral, 17 groups.
const std::string chord_header = tsv({"file", "tune", "chart_key", "bar", "beat", "onset", "duration", "chord",
                                      "root", "bass", "kind", "key", "region", "numeral", "label", "group",
                                      "group_id", "groups", "arrow", "arrow_to"});

// Every usage error prints its own first line, then both usage forms and the pointer to --help,
// all on standard error.
const std::string usage_error_tail =
    "Usage: sorvo-export [--format tsv|jsonl] [--summary | --totals] [-o FILE] CHART...\n"
    "       sorvo-export --musicxml | --mxl [-o DIR] [--force] INPUT...\nTry 'sorvo-export --help'.\n";

// A 3/4 chart with a II-V, a tritone substitute resolving down a semitone, a
// bar-start "_" that repeats the chord before it, a "_" that extends one, a
// slash chord and a tune name holding a tab and a backslash.
const std::string waltz = "Name: Tab\there\\\nKey: Eb\nMeter: 3/4\n|Dm7 G7 Db7 | CMaj7 | _ | C/E _ Am7 |\n";

TEST(ExportCommand, VersionAndHelp) {
  const CommandResult version = run_export({"--version"});
  // SORVO_VERSION is pasted into the literal, so the version line is exactly the program name, one
  // space, the version and a newline.
  EXPECT_EQ(version.out, "sorvo-export " SORVO_VERSION "\n");
  EXPECT_EQ(version.status, 0);
  const CommandResult help = run_export({"--help"});
  EXPECT_TRUE(help.out.starts_with("Usage: sorvo-export [--format tsv|jsonl] [--summary | --totals] [-o FILE] CHART...\n"
                                   "       sorvo-export --musicxml | --mxl [-o DIR] [--force] INPUT...\n\n"));
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);
  // Help that cannot be written is an error, not a success.
  const CommandResult full = run_command("/bin/sh", {"-c", std::string(SORVO_EXPORT_BINARY) + " --help >/dev/full"});
  EXPECT_EQ(full.err, "sorvo-export: cannot write standard output: No space left on device\n");
  EXPECT_EQ(full.status, 2);
}

TEST(ExportCommand, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  };
  // Each case pairs the arguments with the first line expected on standard error. Errors are found
  // before any chart is read, so "a.vrel" never has to exist.
  for (const Case& c : {Case{{}, "sorvo-export: no chart given\n"},
                        Case{{"--summary"}, "sorvo-export: no chart given\n"},
                        Case{{"-x", "a.vrel"}, "sorvo-export: unknown option -x\n"},
                        Case{{"a.vrel", "-o"}, "sorvo-export: option -o needs a file\n"},
                        Case{{"a.vrel", "--format"}, "sorvo-export: option --format needs tsv or jsonl\n"},
                        Case{{"--format", "csv", "a.vrel"}, "sorvo-export: unknown format csv (tsv or jsonl)\n"},
                        Case{{"--format=json", "a.vrel"}, "sorvo-export: unknown format json (tsv or jsonl)\n"},
                        // Options that exclude each other, in either order: neither is taken.
                        Case{{"--summary", "--totals", "a.vrel"}, "sorvo-export: --summary and --totals exclude each other\n"},
                        Case{{"--totals", "a.vrel", "--summary"}, "sorvo-export: --summary and --totals exclude each other\n"},
                        Case{{"--musicxml"}, "sorvo-export: no input given\n"},
                        Case{{"--force", "a.vrel"}, "sorvo-export: --force goes with --musicxml or --mxl\n"}}) {
    const CommandResult result = run_export(c.args);
    // Standard output stays empty and the status is 2 for every usage error. Status 1 is left for
    // charts that fail.
    EXPECT_EQ(result.err, c.first_line + usage_error_tail);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 2);
  }
}

// Worked numbers for the 3/4 waltz, with onsets in beats. Dm7, G7 and Db7 take bar 1 at onsets 0,
// 1 and 2. CMaj7 fills bar 2 at onset 3 for 3 beats. The bar-start "_" repeats it at onset 6. In
// bar 4 the "_" extends C/E to 2 beats at onset 9, leaving Am7 one beat at 11, for 12 beats in
// all. Db7's arrow_to of 4 is the 1-based data row of the CMaj7 it resolves to.
TEST(ExportCommand, OneRowPerChordTokenInTsv) {
  TempDir dir;
  dir.write("waltz.vrel", waltz);
  const CommandResult result = run_export({"waltz.vrel"}, dir.path());
  // The tab in the tune name is written as backslash-t and the backslash as two backslashes, so
  // the cell holds no raw tab to split on.
  const std::string tune = "Tab\\there\\\\";
  EXPECT_EQ(result.out,
            chord_header +
                tsv({"waltz.vrel", tune, "Eb", "1", "1", "0", "1", "Dm7", "D", "", "m7", "C", "1", "II", "IIm7",
                     "ii-v", "1", "ii-v:1", "", ""}) +
                tsv({"waltz.vrel", tune, "Eb", "1", "2", "1", "1", "G7", "G", "", "7", "C", "1", "V", "(V7)",
                     "ii-v", "1", "ii-v:1", "", ""}) +
                tsv({"waltz.vrel", tune, "Eb", "1", "3", "2", "1", "Db7", "Db", "", "7", "C", "1", "bII", "subV7", "",
                     "", "", "subresolve", "4"}) +
                tsv({"waltz.vrel", tune, "Eb", "2", "1", "3", "3", "CMaj7", "C", "", "Maj", "C", "1", "I", "IMaj", "",
                     "", "", "", ""}) +
                // The repeated chord is joined to the one before: no label of its own.
                tsv({"waltz.vrel", tune, "Eb", "3", "1", "6", "3", "CMaj7", "C", "", "Maj", "C", "1", "I", "", "",
                     "", "", "", ""}) +
                tsv({"waltz.vrel", tune, "Eb", "4", "1", "9", "2", "C/E", "C", "E", "Maj", "C", "1", "I", "IMaj", "",
                     "", "", "", ""}) +
                tsv({"waltz.vrel", tune, "Eb", "4", "3", "11", "1", "Am7", "A", "", "m7", "C", "1", "VI", "VIm7", "",
                     "", "", "", ""}));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// The JSON lines carry the same keys in the same order as the TSV columns. Counts are numbers, and
// an empty arrow_to is null rather than "".
TEST(ExportCommand, JsonLinesHaveTheSameKeys) {
  TempDir dir;
  dir.write("waltz.vrel", waltz);
  const CommandResult result = run_export({"--format", "jsonl", "waltz.vrel"}, dir.path());
  const std::string first_two =
      R"j({"file":"waltz.vrel","tune":"Tab\there\\","chart_key":"Eb","bar":1,"beat":1,"onset":0,"duration":1,)j"
      R"j("chord":"Dm7","root":"D","bass":"","kind":"m7","key":"C","region":1,"numeral":"II","label":"IIm7",)j"
      R"j("group":"ii-v","group_id":1,"groups":"ii-v:1","arrow":"","arrow_to":null})j"
      "\n"
      R"j({"file":"waltz.vrel","tune":"Tab\there\\","chart_key":"Eb","bar":1,"beat":2,"onset":1,"duration":1,)j"
      R"j("chord":"G7","root":"G","bass":"","kind":"7","key":"C","region":1,"numeral":"V","label":"(V7)",)j"
      R"j("group":"ii-v","group_id":1,"groups":"ii-v:1","arrow":"","arrow_to":null})j"
      "\n";
  EXPECT_TRUE(result.out.starts_with(first_two)) << result.out;
  EXPECT_NE(result.out.find(R"j("arrow":"subresolve","arrow_to":4})j"), std::string::npos);
  // Seven newlines means seven objects, one per chord row, with no header line as TSV has.
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 7);
  EXPECT_EQ(result.status, 0);
  // --format=jsonl is the same option.
  EXPECT_EQ(run_export({"--format=jsonl", "waltz.vrel"}, dir.path()).out, result.out);
}

// Charts that fail are skipped, and the others keep their order under a single header. Each
// failure goes to standard error, and any failure makes the status 1. A 3/4 chart of one 3-beat
// bar fails like an unreadable one.
TEST(ExportCommand, AFailingChartIsReportedAndTheOthersExported) {
  TempDir dir;
  dir.write("first.vrel", "|C | Dm7 | G7 |\n");
  dir.write("bad.vrel", "Tempo: fast\n|C |\n");
  dir.write("last.vrel", "|F |\n");
  dir.write("short.vrel", "Meter: 3/4\n|C |\n");
  const CommandResult result =
      run_export({"first.vrel", "bad.vrel", "last.vrel", "missing.vrel", "short.vrel"}, dir.path());
  EXPECT_EQ(result.out,
            chord_header +
                tsv({"first.vrel", "", "", "1", "1", "0", "4", "C", "C", "", "Maj", "C", "1", "I", "IMaj", "", "",
                     "", "", ""}) +
                tsv({"first.vrel", "", "", "2", "1", "4", "4", "Dm7", "D", "", "m7", "C", "1", "II", "IIm7", "",
                     "", "", "", ""}) +
                tsv({"first.vrel", "", "", "3", "1", "8", "4", "G7", "G", "", "7", "C", "1", "V", "V7", "", "", "",
                     "", ""}) +
                tsv({"last.vrel", "", "", "1", "1", "0", "4", "F", "F", "", "Maj", "F", "1", "I", "IMaj", "", "", "",
                     "", ""}));
  // The message is the one sorvo reports for the same chart, after the file
  // and, where the chart reader found the fault, its line.
  EXPECT_EQ(result.err,
            "sorvo-export: bad.vrel:1: Failure(\"int_of_string\")\n"
            "sorvo-export: missing.vrel: Sys_error(\"missing.vrel: No such file or directory\")\n"
            "sorvo-export: short.vrel: Failure(\"Chart is shorter than one 4-beat bar\")\n");
  EXPECT_EQ(result.status, 1);
  // Ties the export's message text to the exception sorvo itself reports uncaught for the same
  // chart.
  EXPECT_TRUE(run_sorvo({"bad.vrel"}, dir.path()).err.starts_with("Uncaught exception: Failure(\"int_of_string\")\n"));
}

TEST(ExportCommand, WritesToAFile) {
  TempDir dir;
  dir.write("waltz.vrel", waltz);
  const CommandResult to_file = run_export({"-o", "table.tsv", "waltz.vrel"}, dir.path());
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(to_file.status, 0);
  // The file written with -o holds the same bytes that would go to standard output.
  EXPECT_EQ(dir.read("table.tsv"), run_export({"waltz.vrel"}, dir.path()).out);

  const CommandResult unwritable = run_export({"-o", dir.path() + "/none/table.tsv", "waltz.vrel"}, dir.path());
  EXPECT_EQ(unwritable.err, "sorvo-export: cannot write " + dir.path() + "/none/table.tsv: No such file or directory\n");
  // An output that cannot be opened gives status 2 like a usage error, not the 1 of a failing
  // chart.
  EXPECT_EQ(unwritable.status, 2);
}

TEST(ExportCommand, ReadsStandardInputAndNeverWritesOverAChart) {
  TempDir dir;
  dir.write("waltz.vrel", waltz);
  const CommandResult from_file = run_export({"waltz.vrel"}, dir.path());
  // "-" reads the chart from standard input and names it "-" in the file column. Otherwise the
  // rows equal those of the chart read from a file.
  const CommandResult from_input = run_command(SORVO_EXPORT_BINARY, {"-"}, waltz, dir.path());
  EXPECT_EQ(from_input.out, replaced_all(from_file.out, "waltz.vrel\t", "-\t"));
  EXPECT_EQ(from_input.status, 0);
  const CommandResult failing = run_command(SORVO_EXPORT_BINARY, {"-"}, "Name: Bad\n|_ C |\n", dir.path());
  EXPECT_EQ(failing.err, "sorvo-export: standard input:2: Failure(\"First chord cannot be _\")\n");
  EXPECT_EQ(failing.status, 1);

  // A relative, a "./" and an absolute spelling of the same chart are all refused, so the check is
  // not a plain match of strings. The chart is left unchanged each time.
  for (const std::string& output : std::vector<std::string>{"waltz.vrel", "./waltz.vrel", dir.path() + "/waltz.vrel"}) {
    const CommandResult refused = run_export({"-o", output, "waltz.vrel"}, dir.path());
    EXPECT_EQ(refused.err, "sorvo-export: cannot write " + output + ": it is also a chart to read\n");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(dir.read("waltz.vrel"), waltz);
  }
}

// The missing chart turns the status to 1, but the four rows of the readable charts are still
// printed. There is one row per chart and no total.
TEST(ExportCommand, SummaryOfTheExamples) {
  const std::string examples = std::string(SORVO_SOURCE_DIR) + "/examples";
  const CommandResult result =
      run_export({"--summary", "corner_turnaround.vrel", "late_tram_home.vrel", "porch_waltz.vrel",
                  "slow_boat_blues.vrel", "missing.vrel"},
                 examples);
  EXPECT_EQ(result.out,
            tsv({"file", "tune", "chords", "bars", "regions", "keys", "home_share", "twofives", "dominant_chains",
                 "turnarounds", "passing", "secondary_dominants", "substitute_dominants", "key_changes"}) +
                tsv({"corner_turnaround.vrel", "Corner Turnaround", "18", "8", "1", "C", "1", "2", "1", "1", "1",
                     "1", "2", "0"}) +
                tsv({"late_tram_home.vrel", "Late Tram Home", "24", "16", "4", "Eb Ab Gb Eb", "0.75", "9", "1", "0",
                     "0", "3", "0", "3"}) +
                tsv({"porch_waltz.vrel", "Porch Waltz", "18", "16", "5", "G C Cm Am G", "0.4375", "5", "1", "0", "0",
                     "2", "0", "4"}) +
                tsv({"slow_boat_blues.vrel", "Slow Boat Blues", "14", "12", "1", "Cm", "1", "1", "2", "0", "0", "0",
                     "2", "0"}));
  EXPECT_EQ(result.status, 1);

  // The totals are a table of their own: 32 + 48 + 21 + 48 of the 192 beats
  // are in their chart's home key.
  const CommandResult totals = run_export({"--totals", "corner_turnaround.vrel", "late_tram_home.vrel",
                                           "porch_waltz.vrel", "slow_boat_blues.vrel"},
                                          examples);
  EXPECT_EQ(totals.out, tsv({"file", "tune", "chords", "bars", "regions", "keys", "home_share", "twofives",
                             "dominant_chains", "turnarounds", "passing", "secondary_dominants",
                             "substitute_dominants", "key_changes"}) +
                            tsv({"TOTAL", "", "74", "52", "11", "", "0.776", "17", "5", "1", "1", "6", "4", "7"}));
  // No chart fails here, so the status is 0.
  EXPECT_EQ(totals.status, 0);
}

// Splits text into lines and each line into its tab-separated cells.
std::vector<std::vector<std::string>> cells_of(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    // Each line starts with one empty cell and every tab opens another. A line of n tabs gives n+1
    // cells, and a trailing tab keeps an empty last cell.
    std::vector<std::string> cells(1);
    for (const char c : line) {
      if (c == '\t') {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    rows.push_back(cells);
  }
  return rows;
}

// The analysis can start a region in the key the one before it is in: a key
// change is counted only between regions of different keys.
TEST(ExportCommand, KeyChangesCountOnlyRegionsInANewKey) {
  TempDir dir;
  // blues.vrel reads as two regions that are both in C. moving.vrel reads as a region in C and
  // then one in Db.
  dir.write("blues.vrel", "|C7 |C7 |C7 |C7 |\n|F7 |F7 |C7 |C7 |\n|G7 |G7 |C7 |C7 |\n");
  dir.write("moving.vrel", "|Dm7 |G7 |CMaj7 |CMaj7 |\n|Ebm7 |Ab7 |DbMaj7 |DbMaj7 |\n");
  const auto both = cells_of(run_export({"--summary", "blues.vrel", "moving.vrel"}, dir.path()).out);
  // The header plus one row per chart. The column names are checked before the positional reads
  // that follow.
  ASSERT_EQ(both.size(), 3u);
  ASSERT_EQ(both[0][4], "regions");
  ASSERT_EQ(both[0][5], "keys");
  ASSERT_EQ(both[0][13], "key_changes");
  // Two regions in the same key give "C C" and no key change. C then Db gives one.
  EXPECT_EQ(both[1][4] + " " + both[1][5] + " " + both[1][13], "2 C C 0");
  EXPECT_EQ(both[2][4] + " " + both[2][5] + " " + both[2][13], "2 C Db 1");
  const auto totals = cells_of(run_export({"--totals", "blues.vrel", "moving.vrel"}, dir.path()).out);
  // The totals add up each chart's own key changes (0 + 1). A region is never compared with one in
  // another chart.
  EXPECT_EQ(totals[1][4] + " " + totals[1][13], "4 1");
}

TEST(ExportCommand, TheGroupsOfTheRowsGiveTheSummarysCounts) {
  const std::string examples = std::string(SORVO_SOURCE_DIR) + "/examples";
  for (const char* chart : {"corner_turnaround.vrel", "late_tram_home.vrel", "porch_waltz.vrel", "slow_boat_blues.vrel"}) {
    const auto rows = cells_of(run_export({chart}, examples).out);
    const auto summary = cells_of(run_export({"--summary", chart}, examples).out);
    ASSERT_EQ(rows[0][17], "groups");
    // The groups cell holds space-separated "kind:id" tokens. A set per kind counts a group
    // spanning several rows once, and the kind is the text before the colon.
    std::map<std::string, std::set<std::string>> found;  // each kind's distinct groups
    // Row 0 is the header, so the rows of groups start at 1.
    for (std::size_t r = 1; r < rows.size(); ++r) {
      std::istringstream groups(rows[r][17]);
      for (std::string group; groups >> group;) found[group.substr(0, group.find(':'))].insert(group);
    }
    ASSERT_EQ(summary[0][7], "twofives");
    EXPECT_EQ(std::to_string(found["ii-v"].size()), summary[1][7]) << chart;
    // Summary columns 7 to 10 are compared in order with ii-v, dominant-chain, turnaround and
    // passing-chord.
    EXPECT_EQ(std::to_string(found["dominant-chain"].size()), summary[1][8]) << chart;
    EXPECT_EQ(std::to_string(found["turnaround"].size()), summary[1][9]) << chart;
    EXPECT_EQ(std::to_string(found["passing-chord"].size()), summary[1][10]) << chart;
  }
}

}  // namespace
}  // namespace sorvo::testing
