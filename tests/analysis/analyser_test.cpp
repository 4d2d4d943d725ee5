/*
 * Tests the analyser from start to finish. Each chart text is written to a file, read back by the
 * chart reader and passed to Analyser::analyse. The resulting AnalysedChart is then checked:
 * written chords point to the analysed chords they sound in, analysed chords carry labels, arrows,
 * groups and key regions, and shown_beats covers only whole 4-beat bars. The file also checks the
 * failure for a chart shorter than one bar, and the free function numeral.
 */
#include "analysis/analyser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_reader.h"
#include "support/command.h"
#include "support/failure_message.h"

namespace sorvo::analysis {
namespace {

using sorvo::testing::failure_message;
using sorvo::testing::TempDir;

// The chart goes through a file in a TempDir, so every test reads its chart the same way a real
// chart file is read.
AnalysedChart analysed(const std::string& chart_text) {
  TempDir dir;
  return Analyser().analyse(chart_reader::read(dir.write("chart.vrel", chart_text)));
}

// One label per analysed chord, in the order of chart.chords.
std::vector<std::string> labels(const AnalysedChart& chart) {
  std::vector<std::string> texts;
  for (const AnalysedChord& chord : chart.chords) texts.emplace_back(label(chord.reading));
  return texts;
}

TEST(Analyser, WrittenChordsPointToTheAnalysedChordSoundingThere) {
  // C and C/E are one analysed chord; a bar-start "_" repeats the chord before.
  const AnalysedChart chart = analysed("Name: Joined\nKey: C\n|C C/E | _ | Dm7 G7 | C |\n");
  EXPECT_EQ(chart.name, "Joined");
  EXPECT_EQ(chart.key, "C");
  EXPECT_EQ(chart.bars, 4u);
  ASSERT_EQ(chart.written.size(), 6u);
  ASSERT_EQ(chart.chords.size(), 4u);
  // The six written chords are C, C/E, _, Dm7, G7 and C. The first three merge into analysed chord
  // 0, and each following written chord gets its own index.
  const std::vector<std::uint32_t> sounding = {0, 0, 0, 1, 2, 3};
  for (std::size_t i = 0; i < chart.written.size(); ++i) EXPECT_EQ(chart.written[i].chord, sounding[i]) << i;
  EXPECT_EQ(chart.symbol(chart.written[1]), "C/E");
  EXPECT_EQ(chart.parsed_chord(chart.written[1]).original().bass().to_string(), "E");
  EXPECT_EQ(chart.symbol(chart.written[2]), "C/E");  // the repeat names the chord it repeats
  EXPECT_EQ(chart.written[2].bar, 1u);
  EXPECT_EQ(chart.written[4].position, 1u);
  // Bar 1 starts at beat 8 (after C 2 + C/E 2 + _ 4 = 8 beats, the duration checked below). Dm7
  // takes 2 beats, so G7 at position 1 has onset 10.
  EXPECT_EQ(chart.written[4].onset, 10);
  EXPECT_EQ(chart.chords[0].duration, 8);
  // The second analysed chord (Dm7) begins at written chord 3.
  EXPECT_EQ(chart.chords[1].written, 3u);
  EXPECT_EQ(labels(chart), (std::vector<std::string>{"IMaj", "IIm7", "V7", "IMaj"}));
  ASSERT_TRUE(chart.chords[2].arrow.has_value());
  EXPECT_EQ(*chart.chords[2].arrow, Arrow{arrow::Resolve{3}});
  EXPECT_EQ(chart.groups, (std::vector<Group>{group::TwoFive{{1, 2}}}));
  ASSERT_EQ(chart.regions.size(), 1u);
  EXPECT_EQ(chart.regions[0].key.name(), "C");
  // Four 4-beat bars give 16 shown beats.
  EXPECT_EQ(chart.shown_beats, 16);
}

TEST(Analyser, GroupsComeOuterFirstAndArrowsNameTheirChords) {
  // A chain of dominants holding a II-V, then a II-V whose V reaches its
  // target through a passing chord.
  const AnalysedChart chart = analysed("|E7 | Am7 D7 | G7 | C | Dm7 G7 Db7 | CMaj7 |\n");
  ASSERT_EQ(chart.chords.size(), 9u);
  // Indices run E7=0 to CMaj7=8. The chain over chords 1..3 comes before the TwoFive over 1..2
  // that it contains.
  EXPECT_EQ(chart.groups, (std::vector<Group>{group::DominantChain{{1, 3}}, group::TwoFive{{1, 2}},
                                              group::TwoFive{{5, 6}}, group::PassingChord{{7, 8}}}));
  EXPECT_EQ(chart.chords[0].arrow, Arrow{arrow::Resolve{1}});
  EXPECT_EQ(chart.chords[6].arrow, (Arrow{arrow::ThroughPassing{7, 8}}));
  EXPECT_EQ(chart.chords[7].arrow, Arrow{arrow::Substitute{8}});
  EXPECT_EQ(chart.chords[8].arrow, std::nullopt);
  EXPECT_EQ(group_name(chart.groups[0]), "dominant-chain");
  EXPECT_EQ(arrow_name(*chart.chords[7].arrow), "subresolve");
}

TEST(Analyser, AnUnfinishedLastBarIsNotShown) {
  // Three 3/4 bars are 9 beats: two 4-beat bars and one beat left over.
  const AnalysedChart chart = analysed("Meter: 3/4\n|C | F | G7 |\n");
  EXPECT_EQ(chart.rhythm.meter, 3);
  // The 9 beats are cut back to whole 4-beat bars, so 8 beats are shown. G7 starts at beat 6,
  // inside that span.
  EXPECT_EQ(chart.shown_beats, 8);
  ASSERT_EQ(chart.chords.size(), 3u);
  EXPECT_TRUE(chart.is_shown(chart.chords[2]));  // starts at beat 6
  // Five are 15 beats: the C at beat 12 is in the unfinished fourth.
  const AnalysedChart late = analysed("Meter: 3/4\n|C | F | G7 | C | F |\n");
  EXPECT_EQ(late.shown_beats, 12);
  // Chord 4 starts at beat 12, which equals shown_beats, so it falls outside.
  EXPECT_FALSE(late.is_shown(late.chords[4]));
}

TEST(Analyser, AChartShorterThanOneBarFails) {
  const std::string message = "Chart is shorter than one 4-beat bar";
  // A 3-beat chart and a chart with no bars fail with the same message.
  EXPECT_EQ(failure_message([] { analysed("Meter: 3/4\n|C |\n"); }), message);
  EXPECT_EQ(failure_message([] { analysed("Name: Empty\n"); }), message);
}

TEST(Analyser, NumeralsOfRootsInTheKey) {
  const Key c{Note::of_string("C"), false};
  EXPECT_EQ(numeral(c, Note::of_string("Db")), "bII");
  EXPECT_EQ(numeral(c, Note::of_string("A")), "VI");
  // For this key and root, numeral returns an empty string.
  EXPECT_EQ(numeral(Key{Note::of_string("Fb"), true}, Note::of_string("B#")), "");
}

}  // namespace
}  // namespace sorvo::analysis
