// The printed analysis of whole charts, through the program.
#include <gtest/gtest.h>

#include <string>

#include "cli.h"

namespace sorvo::testing {
namespace {

// Runs the program on one chart written to a temporary file.
CliResult run_chart(const std::string& chart) {
  TempDir dir;
  return run_sorvo({dir.write("chart.vrel", chart)});
}

void expect_analysis(const std::string& chart, const std::string& text) {
  const CliResult r = run_chart(chart);
  EXPECT_EQ(r.out, text);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

void expect_error(const std::string& chart, const std::string& error) {
  const CliResult r = run_chart(chart);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Uncaught exception: " + error + "\nFatal error: exception " + error + "\n");
  EXPECT_EQ(r.status, 2);
}

TEST(OutputCli, TwoFivesAndASecondaryDominant) {
  expect_analysis("Key: C\n|Dm7 G7 | C | A7 | Dm7 G7 |\n",
                  " C:                                 \n"
                  "         -->            -->         \n"
                  "  IIm7 V7   IMaj   V7/II   IIm7 V7   \n"
                  "| Dm7  G7 | C    | A7    | Dm7  G7 | \n"
                  "  \\____/                   \\____/   \n"
                  "\n");
}

TEST(OutputCli, ResolutionThroughAPassingChord) {
  expect_analysis("|Dm7 _ G7 Db7 | CMaj7 |\n",
                  " C:                         \n"
                  "           --:......>       \n"
                  "  IIm7   V7  subV7   IMaj    \n"
                  "| Dm7  / G7  Db7   | CMaj7 | \n"
                  "  \\______/                  \n"
                  "\n");
}

TEST(OutputCli, ThreeFourBarsAreRegroupedIntoFourBeatBars) {
  // Twelve beats: Dm7 and G7 of three beats each, then CMaj7 for six.
  expect_analysis("Meter: 3/4\n|Dm7 | G7 | CMaj7 | CMaj7 |\n",
                  " C:                          \n"
                  "             ---->           \n"
                  "  IIm7     V7     IMaj        \n"
                  "| Dm7  / / G7 | / CMaj7 | / | \n"
                  "  \\________/                 \n"
                  "\n");
}

TEST(OutputCli, AnUnfinishedLastBarIsNotPrinted) {
  // Fifteen beats: the F of the last three is left out.
  expect_analysis("|C | Dm7 G7 | C | F _ _ |\n",
                  " C:                      \n"
                  "                -->      \n"
                  "  IMaj   IIm7 V7   IMaj   \n"
                  "| C    | Dm7  G7 | C    | \n"
                  "         \\____/          \n"
                  "\n");
}

TEST(OutputCli, ResolutionIntoTheUnfinishedLastBarIsNotFound) {
  // The G7 of bar 3 resolves to the C at beat 12, which has no column.
  expect_error("|C | C | G7 | C _ _ |\n", "Not_found");
}

TEST(OutputCli, ChartShorterThanOneBarFails) {
  const std::string error = "Failure(\"Chart is shorter than one 4-beat bar\")";
  expect_error("Name: Nothing but a header\n", error);
  expect_error("|C _ _ |\n", error);
}

// Lines hold whole bars and at most 78 columns of bar widths: the bar
// "Dm7 G7" is 10 columns wide, "C" 7, a continuation "/" 4 and "Dm7" alone 7.
TEST(OutputCli, ALineOfExactly78ColumnsStaysOneLine) {
  expect_analysis("|Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 |\n",
                  " C:                                                                            \n"
                  "         -->              -->              -->              -->                \n"
                  "  IIm7 V7   IMaj   IIm7 V7   IMaj   IIm7 V7   IMaj   IIm7 V7   IMaj   IIm7 V7   \n"
                  "| Dm7  G7 | C    | Dm7  G7 | C    | Dm7  G7 | C    | Dm7  G7 | C    | Dm7  G7 | \n"
                  "  \\____/           \\____/           \\____/           \\____/           \\____/   \n"
                  "\n");
}

TEST(OutputCli, ABarThatWouldMakeALine79ColumnsWideStartsANewLine) {
  // 4 x (10 + 7) + 4 = 72 columns; the closing Dm7 bar would make 79.
  expect_analysis("|Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | C | Dm7 |\n",
                  " C:                                                                      \n"
                  "         -->              -->              -->              -->          \n"
                  "  IIm7 V7   IMaj   IIm7 V7   IMaj   IIm7 V7   IMaj   IIm7 V7   IMaj       \n"
                  "| Dm7  G7 | C    | Dm7  G7 | C    | Dm7  G7 | C    | Dm7  G7 | C    | / | \n"
                  "  \\____/           \\____/           \\____/           \\____/              \n"
                  "\n"
                  "        \n"
                  "        \n"
                  "  IIm7   \n"
                  "| Dm7  | \n"
                  "        \n"
                  "\n");
}

TEST(OutputCli, ArrowAndBracketAreCarriedAcrossLineBreaks) {
  // One chord line of the chart per printed line: the II-V of the Dm7 and G7
  // bars spans the first break, the last G7 resolves across the second.
  expect_analysis(
      "|Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 |\n"
      "|G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 |\n"
      "|C |\n",
      " C:                                                                         \n"
      "         -->              -->              -->              -->             \n"
      "  IIm7 V7   IMaj   IIm7 V7   IMaj   IIm7 V7   IMaj   IIm7 V7   IMaj   IIm7   \n"
      "| Dm7  G7 | C    | Dm7  G7 | C    | Dm7  G7 | C    | Dm7  G7 | C    | Dm7  | \n"
      "  \\____/           \\____/           \\____/           \\____/           \\_____\n"
      "\n"
      "                                                                          \n"
      "    -->              -->              -->              -->              --\n"
      "  V7   IMaj   IIm7 V7   IMaj   IIm7 V7   IMaj   IIm7 V7   IMaj   IIm7 V7   \n"
      "| G7 | C    | Dm7  G7 | C    | Dm7  G7 | C    | Dm7  G7 | C    | Dm7  G7 | \n"
      "__/           \\____/           \\____/           \\____/           \\____/   \n"
      "\n"
      "        \n"
      "->      \n"
      "  IMaj   \n"
      "| C    | \n"
      "        \n"
      "\n");
}

TEST(OutputCli, AnOverWideBarStandsAloneOnItsLine) {
  // The first bar is 79 columns wide (a 76-character chord name, printed with
  // its intervals sorted): it gets a line of its own, with no empty one before.
  expect_analysis(
      "|C:3.5.7.9.#11.13.3.5.7.9.#11.13.3.5.7.9.#11.13.3.5.7.9.#11.13.3.5.7.9.#11.13 | C |\n",
      " C:                                                                             \n"
      "                                                                                \n"
      "  IMaj                                                                           \n"
      "| C:3.3.3.3.3.5.5.5.5.5.7.7.7.7.7.9.9.9.9.9.#11.#11.#11.#11.#11.13.13.13.13.13 | \n"
      "                                                                                \n"
      "\n"
      "        \n"
      "        \n"
      "  IMaj   \n"
      "| C    | \n"
      "        \n"
      "\n");
}

TEST(OutputCli, ExampleChartsMatchTheirGoldenOutput) {
  for (const char* name :
       {"corner_turnaround", "late_tram_home", "porch_waltz", "slow_boat_blues"}) {
    const std::string root = SORVO_SOURCE_DIR;
    const CliResult r = run_sorvo({root + "/examples/" + name + ".vrel"});
    EXPECT_EQ(r.out, read_file(root + "/tests/driver/golden/" + name + ".out")) << name;
    EXPECT_EQ(r.err, "") << name;
    EXPECT_EQ(r.status, 0) << name;
  }
}

}  // namespace
}  // namespace sorvo::testing
