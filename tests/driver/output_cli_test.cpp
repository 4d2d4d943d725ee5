// The printed analysis of whole charts, through the program.
#include <gtest/gtest.h>

#include <string>

#include "support/command.h"

namespace sorvo::testing {
namespace {

// Runs the program on one chart written to a temporary file.
CommandResult run_chart(const std::string& chart) {
  TempDir dir;
  return run_sorvo({dir.write("chart.vrel", chart)});
}

void expect_analysis(const std::string& chart, const std::string& text) {
  const CommandResult r = run_chart(chart);
  EXPECT_EQ(r.out, text);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

void expect_error(const std::string& chart, const std::string& error) {
  const CommandResult r = run_chart(chart);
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

TEST(OutputCli, ABarAlwaysLastsItsMeter) {
  // In 3/4, "Dm7 G7" is 2 + 1 beats, so every CMaj7 starts its own bar.
  expect_analysis("Meter: 3/4\n|Dm7 G7 | CMaj7 | Dm7 G7 | CMaj7 |\n",
                  " C:                                            \n"
                  "           -->                   -->           \n"
                  "  IIm7   V7   IMaj      IIm7   V7   IMaj        \n"
                  "| Dm7  / G7   CMaj7 | / Dm7  | G7   CMaj7 / / | \n"
                  "  \\______/                                     \n"
                  "\n");
  // In 4/4, three chords are 2 + 1 + 1 beats.
  expect_analysis("|C Am7 Dm7 | G7 |\n",
                  " C:                      \n"
                  "                         \n"
                  "  IMaj   VIm7 IIm7   V7   \n"
                  "| C    / Am7  Dm7  | G7 | \n"
                  "                         \n"
                  "\n");
  // More tokens than beats: the fifth gets none; "_" tokens count too.
  expect_analysis("|A7 Bb7 A7 Eb7 D7 | G7 C _ _ _ _ |\n",
                  " C:                                                \n"
                  "                  ..>  --:.........>  -->          \n"
                  "  (VI7) (subV7/VI)                  V7   IMaj       \n"
                  "| A7    Bb7          A7  Eb7 | D7 | G7   C    / / | \n"
                  "                                                   \n"
                  "\n");
}

TEST(OutputCli, AnUnfinishedLastBarIsNotPrinted) {
  // Fifteen beats: the F of the last three is left out.
  expect_analysis("Meter: 3/4\n|CMaj7 | Dm7 G7 | CMaj7 | CMaj7 | F |\n",
                  " C:                                    \n"
                  "                       -->             \n"
                  "  IMaj      IIm7     V7   IMaj          \n"
                  "| CMaj7 / / Dm7  | / G7   CMaj7 / | / | \n"
                  "                                       \n"
                  "\n");
}

TEST(OutputCli, WhatPointsIntoTheUnfinishedLastBarIsLeftOut) {
  // The G7 resolves to the CMaj7 of beats 12 to 15, which has no column.
  expect_analysis("Meter: 3/4\n| CMaj7 | Am7 | Dm7 | G7 | CMaj7 |\n",
                  " C:                                   \n"
                  "                                      \n"
                  "  IMaj      VIm7     IIm7     V7       \n"
                  "| CMaj7 / / Am7  | / Dm7  | / G7 / / | \n"
                  "                     \\________/       \n"
                  "\n");
  // A key region that starts there: no key name.
  expect_analysis("Meter: 3/4\n| CMaj7 | CMaj7 | CMaj7 | CMaj7 | Abm7 Db7 GbMaj7 |\n",
                  " C:              \n"
                  "                 \n"
                  "  IMaj            \n"
                  "| CMaj7 | / | / | \n"
                  "                 \n"
                  "\n");
  // A II whose V is there: no bracket.
  expect_analysis("Meter: 3/4\n| CMaj7 | CMaj7 | CMaj7 _ Dm7 | Dm7 | G7 |\n",
                  " C:                 \n"
                  "                    \n"
                  "  IMaj        IIm7   \n"
                  "| CMaj7 | / | Dm7  | \n"
                  "                    \n"
                  "\n");
  // A passing chord there: no arrow to it.
  expect_analysis("Meter: 3/4\n| CMaj7 | CMaj7 | CMaj7 _ Dm7 | G7 | Db7 _ CMaj7 |\n",
                  " C:                        \n"
                  "                           \n"
                  "  IMaj        IIm7 V7       \n"
                  "| CMaj7 | / | Dm7  G7 / / | \n"
                  "              \\____/       \n"
                  "\n");
  // Only the resolution there: the arrow to the passing chord, no second leg.
  expect_analysis("Meter: 3/4\n| CMaj7 | CMaj7 | CMaj7 | Dm7 | G7 | G7 | Db7 _ CMaj7 |\n",
                  " C:                                      \n"
                  "                             -----       \n"
                  "  IMaj          IIm7       V7     subV7   \n"
                  "| CMaj7 | / | / Dm7  / / | G7 | / Db7   | \n"
                  "                                         \n"
                  "\n");
}

TEST(OutputCli, ChartShorterThanOneBarFails) {
  const std::string error = "Failure(\"Chart is shorter than one 4-beat bar\")";
  expect_error("Name: Nothing but a header\n", error);
  expect_error("Meter: 3/4\n|C _ _ |\n", error);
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
    const CommandResult r = run_sorvo({root + "/examples/" + name + ".vrel"});
    EXPECT_EQ(r.out, read_file(root + "/tests/driver/golden/" + name + ".out")) << name;
    EXPECT_EQ(r.err, "") << name;
    EXPECT_EQ(r.status, 0) << name;
  }
}

}  // namespace
}  // namespace sorvo::testing
