/*
 * Checks the writer that turns an imported Tune into chart text. write_chart gives a WrittenChart,
 * chart_text renders its header lines and its bars four to a line, and chart_record gives the
 * Chart it stands for. Each chord's share of a bar becomes whole-beat slots padded with "_", and
 * notes record rounding, thinning and rewritten meters. The last tests read the text back with
 * chart_reader and require it to match the record field by field.
 */
#include "import/chart_writer.h"

#include <gtest/gtest.h>

#include "chart/chart_reader.h"

namespace sorvo::import {
namespace {

// Each BarChord pairs a symbol with its weight within the bar, as the share cases below show.
Bar bar(Meter meter, std::vector<BarChord> chords) { return Bar{meter, std::move(chords)}; }

TEST(ChartWriter, WritesTheHeaderAndFourBarsALine) {
  Tune tune;
  // The tab becomes a blank and the trailing blank is dropped, giving "Name: Blue Night". With
  // five bars, the fifth starts a second line.
  tune.name = "Blue\tNight ";
  tune.style = "Bossa Nova";
  tune.key = "Am";
  tune.tempo = 140;
  for (const char* chord : {"Am7", "D7", "GMaj7", "CMaj7", "F#m7b5"}) tune.bars.push_back(bar({4, 4}, {{chord, 1}}));
  EXPECT_EQ(chart_text(write_chart(tune)),
            "Name: Blue Night\nMeter: 4/4\nStyle: Bossa Nova\nKey: Am\nTempo: 140\n\n"
            "|Am7 |D7 |GMaj7 |CMaj7 |\n|F#m7b5 |\n");
}

// One bar and the chord line it must give. rounded says whether a note starting with "rounded" is
// expected.
struct SplitCase {
  Meter meter;
  std::vector<BarChord> chords;
  const char* expected;  // the chord line
  bool rounded;
};

class ChartWriterSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ChartWriterSplit, KeepsEachChordsShare) {
  Tune tune;
  tune.bars.push_back(bar(GetParam().meter, GetParam().chords));
  const WrittenChart chart = write_chart(tune);
  const std::string text = chart_text(chart);
  // The header ends at the first blank line, so the text after "\n\n" is the chord line alone.
  EXPECT_EQ(text.substr(text.find("\n\n") + 2), GetParam().expected);
  bool rounded = false;
  for (const std::string& note : chart.notes) rounded = rounded || note.starts_with("rounded");
  EXPECT_EQ(rounded, GetParam().rounded);
}

// Weights are scaled to the written beats. In 4/4, C 2 and D 1 give 2.67 and 1.33 beats, written
// as 3 and 1 with a rounding note. 5/4 is written as 4/4, so C 3 and D 2 give 2.4 and 1.6, written
// as even halves. C 10, D 1, E 1 still leaves D and E a beat each.
INSTANTIATE_TEST_SUITE_P(
    Shares, ChartWriterSplit,
    ::testing::Values(SplitCase{{4, 4}, {{"C", 1}, {"D", 1}}, "|C D |\n", false},
                      SplitCase{{4, 4}, {{"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}}, "|C D E F |\n", false},
                      SplitCase{{4, 4}, {{"C", 2}, {"D", 1}, {"E", 1}}, "|C _ D E |\n", false},
                      SplitCase{{4, 4}, {{"C", 3}, {"D", 1}}, "|C _ _ D |\n", false},
                      SplitCase{{3, 4}, {{"C", 2}, {"D", 1}}, "|C _ D |\n", false},
                      SplitCase{{3, 4}, {{"C", 1}, {"D", 1}, {"E", 1}}, "|C D E |\n", false},
                      SplitCase{{12, 8}, {{"C", 3}, {"D", 1}}, "|C _ _ D |\n", false},
                      SplitCase{{2, 2}, {{"C", 1}, {"D", 1}}, "|C D |\n", false},
                      SplitCase{{4, 4}, {{"C", 2}, {"D", 1}}, "|C _ _ D |\n", true},
                      SplitCase{{5, 4}, {{"C", 3}, {"D", 2}}, "|C D |\n", true},
                      SplitCase{{4, 4}, {{"C", 10}, {"D", 1}, {"E", 1}}, "|C _ D E |\n", true}));

// These cases put 3/4, 9/8 and 3/8 into 3/4, and every other meter shown, 6/8 among them, into
// 4/4.
TEST(ChartWriter, MetersOfThreeBeatsAreWrittenAsThreeFour) {
  EXPECT_EQ(written_meter({3, 4}), "3/4");
  EXPECT_EQ(written_meter({9, 8}), "3/4");
  EXPECT_EQ(written_meter({3, 8}), "3/4");
  EXPECT_EQ(written_meter({6, 8}), "4/4");
  EXPECT_EQ(written_meter({5, 4}), "4/4");
  EXPECT_EQ(written_meter({12, 8}), "4/4");
}

// Meter notes count bars per meter in order of first use. Bar 3 has five chords for four beats, so
// G, one of the shortest, is left out. Its rounding is noted too, with bars counted from 1.
TEST(ChartWriter, ReportsOtherMetersAndThinnedBars) {
  Tune tune;
  tune.bars.push_back(bar({5, 4}, {{"C", 1}}));
  tune.bars.push_back(bar({5, 4}, {{"C", 1}}));
  tune.bars.push_back(bar({6, 8}, {{"C", 2}, {"D", 1}, {"E", 1}, {"F", 1}, {"G", 1}}));
  const WrittenChart chart = write_chart(tune);
  const std::string text = chart_text(chart);
  EXPECT_EQ(text.substr(text.find("\n\n") + 2), "|C |C |C D E F |\n");
  EXPECT_EQ(chart.notes, (std::vector<std::string>{"2 bars in 5/4 written as 4/4", "1 bar in 6/8 written as 4/4",
                                                   "rounded to whole beats: bar 3", "more chords than beats, shortest left out: bar 3"}));
}

// The chart made in memory is the chart its text reads as, field by field:
// header values as the reader takes them from their lines, the meter of the
// last Meter line, every chord with its beats.
TEST(ChartWriter, TheChartRecordIsTheChartTheTextReadsAs) {
  struct Case {
    const char* what;
    Tune tune;
  };
  // Header values the reader would change: a leading tab, a leading blank, a control character as
  // key and a negative tempo.
  Tune headers;
  headers.name = "\tLeading Tab ";
  headers.style = " Waltz";
  headers.key = "\x7f";
  headers.tempo = -5;
  headers.bars = {bar({3, 4}, {{"Cm7", 1}})};
  Tune meters;
  meters.name = "Meters";
  meters.key = "Bb";
  meters.bars = {bar({3, 4}, {{"C", 2}, {"D", 1}}), bar({9, 8}, {{"E", 1}}), bar({5, 4}, {{"F", 3}, {"G", 2}}),
                 bar({4, 4}, {{"C", 10}, {"D", 1}, {"E", 1}, {"F", 1}, {"G", 1}}), bar({3, 8}, {{"A", 1}, {"B", 1}})};
  // Six bars span two lines of four, and the meter changes at the last bar.
  Tune four_to_three;
  four_to_three.bars = {bar({4, 4}, {{"C", 1}}), bar({4, 4}, {{"D", 1}}), bar({4, 4}, {{"E", 1}}),
                        bar({4, 4}, {{"F", 1}}), bar({4, 4}, {{"G", 1}}), bar({3, 4}, {{"A", 1}})};
  Tune sections;
  sections.bars = four_to_three.bars;
  sections.sections = {{2, "A"}, {2, "A"}, {2, "B"}};
  for (const Case& c : {Case{"blanked and trimmed header values", headers}, Case{"meters, shares and thinning", meters},
                        Case{"a meter changing on a new line", four_to_three}, Case{"no bar", Tune{}},
                        Case{"sections of A and B", sections}}) {
    SCOPED_TRACE(c.what);
    const WrittenChart written = write_chart(c.tune);
    // record is built with no text at all, while read comes from parsing the rendered text. Any
    // field that differs shows the writer and the reader disagreeing.
    const Chart record = chart_record(written);
    const Chart read = chart_reader::read_chart(chart_text(written));
    EXPECT_EQ(record.name, read.name);
    EXPECT_EQ(record.style, read.style);
    EXPECT_EQ(record.key, read.key);
    EXPECT_EQ(record.tempo, read.tempo);
    EXPECT_EQ(record.tempo_written, read.tempo_written);
    EXPECT_EQ(record.rhythm, read.rhythm);
    EXPECT_EQ(record.bars, read.bars);
    EXPECT_EQ(record.chorus, read.chorus);
    EXPECT_EQ(record.sections, read.sections);
  }
}

TEST(ChartWriter, TheSectionsHeaderSaysOnlySectionsOfAAndB) {
  Tune tune;
  tune.name = "Form";
  for (const char* chord : {"C", "F", "G7", "C"}) tune.bars.push_back(bar({4, 4}, {{chord, 1}}));
  tune.sections = {{1, "A"}, {1, "A"}, {2, "B"}};
  // Section lengths and labels are joined in order, as "1A 1A 2B", after the Meter line.
  EXPECT_EQ(chart_text(write_chart(tune)), "Name: Form\nMeter: 4/4\nSections: 1A 1A 2B\n\n|C |F |G7 |C |\n");
  // Other labels, or bars before the first mark, cannot be said: no header,
  // but the chart in memory keeps them for what draws it.
  for (const std::vector<Section>& other : {std::vector<Section>{{2, "i"}, {2, "A"}}, std::vector<Section>{{1, ""}, {3, "A"}}}) {
    tune.sections = other;
    const WrittenChart written = write_chart(tune);
    EXPECT_EQ(chart_text(written), "Name: Form\nMeter: 4/4\n\n|C |F |G7 |C |\n");
    EXPECT_EQ(chart_record(written).sections, other);
  }
}

}  // namespace
}  // namespace sorvo::import
