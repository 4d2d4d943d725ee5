/*
 * Tests chart_reader on chart text: header lines (Name, Meter, Key, Style, Tempo, Chorus,
 * Sections), bar lines split into chords with beat counts, and defaults. It checks the exact
 * failure messages and the line each failure names, file errors from read, and that repeated
 * chords share their text.
 */
#include "chart/chart_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failure_message.h"
#include "theory/errors.h"
#include "theory/utils.h"

namespace sorvo {
namespace {

// Bars written compactly: "F7 4 | Cm7 2 F7 2".
std::string show(const BarList& bars) {
  // The result is a compact "symbol beats" listing, with bars separated by " | ".
  std::string out;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const auto bar = bars[b];
    if (!out.empty()) out += " | ";
    for (std::size_t i = 0; i < bar.size(); ++i) {
      out += (i ? " " : "") + std::string(bar[i].first) + " " + std::to_string(bar[i].second);
    }
  }
  return out;
}

std::string failure_of(const std::string& content) {
  return testing::failure_message([&] { chart_reader::read_chart(content); });
}

TEST(ReadChart, WorkedExample) {
  const Chart chart = chart_reader::read_chart(
      "Name: Example Blues\n"
      "Meter: 4/4\n"
      "Style: Swing\n"
      "Key: F\n"
      "Tempo: 160\n"
      "|F7 | Bb7 | F7 | Cm7 F7 |\n"
      "|Bb7 | _ | F7 | D7 |\n"
      "|Gm7 | C7 | F7 D7 | Gm7 C7 |\n"
      "Chorus: bars 1 to 12 (repeat 3 times)\n"
      "Sections: 12A\n");
  EXPECT_EQ(chart.name, "Example Blues");
  EXPECT_EQ(chart.rhythm, (Rhythm{4}));
  EXPECT_EQ(chart.key, "F");
  EXPECT_EQ(chart.style, "Swing");
  EXPECT_EQ(chart.tempo, 160);
  EXPECT_TRUE(chart.tempo_written);
  EXPECT_EQ(show(chart.bars),
            "F7 4 | Bb7 4 | F7 4 | Cm7 2 F7 2 | Bb7 4 | Bb7 4 | F7 4 | D7 4 | Gm7 4 | C7 4 | "
            "F7 2 D7 2 | Gm7 2 C7 2");
  EXPECT_EQ(chart.chorus, (Chorus{1, 12, 3}));
  EXPECT_EQ(chart.sections, (std::vector<Section>{{12, "A"}}));
}

TEST(ReadChart, Defaults) {
  // Empty input gives 4-beat bars, a tempo of 120 not marked as written, and a zero chorus.
  const Chart chart = chart_reader::read_chart("");
  EXPECT_EQ(chart.name, "");
  EXPECT_EQ(chart.rhythm, (Rhythm{4}));
  EXPECT_EQ(chart.key, std::nullopt);
  EXPECT_EQ(chart.style, std::nullopt);
  EXPECT_EQ(chart.tempo, 120);
  EXPECT_FALSE(chart.tempo_written);
  EXPECT_TRUE(chart.bars.empty());
  EXPECT_EQ(chart.chorus, (Chorus{0, 0, 0}));
  EXPECT_TRUE(chart.sections.empty());
}

TEST(ReadChart, Bars) {
  struct Case {
    const char* content;
    const char* bars;
  };
  // A mid-bar "_" adds its beat to the chord before it, and a bar-start "_" repeats the previous
  // bar's last chord. When tokens outnumber beats, the extras get 0 beats. A Meter line affects
  // only the bars after it; "Meter: 3/4 " with a trailing space still gives 4 beats, and a
  // trailing "\r" is read as a chord token.
  const std::vector<Case> cases = {
      {"Meter: 3/4\n|Dm7 _ G7 | _ C6 _ |\n", "Dm7 2 G7 1 | G7 1 C6 2"},
      // A bar always lasts the meter; earlier tokens take the odd beats.
      {"Meter: 3/4\n|Dm7 G7 |\n", "Dm7 2 G7 1"},
      {"|C Am7 Dm7 |\n", "C 2 Am7 1 Dm7 1"},
      {"|C _ _ _ _ |\n", "C 4"},
      {"|A B C D E|\n", "A 1 B 1 C 1 D 1 E 0"},
      {"Meter: 3/4\n|C _ D E F |\n", "C 2 D 1 E 0 F 0"},
      {"|C |\nName: x\n|_ D |\n", "C 4 | C 2 D 2"},
      {"|C | D\n", "C 4 | D 4"},
      {"|C | D |", "C 4 | D 4"},
      {"|C\t|\tD\t\t", "C 4 | D 4"},
      {"|C | D |  \t \n", "C 4 | D 4"},
      {"|C |\nMeter: 3/4\n", "C 4"},
      {"|C |\nMeter: 3/4\n|D |\nMeter: 3/4 \n|E |\n", "C 4 | D 3 | E 4"},
      {"  \t\n\n|C|\n \n", "C 4"},
      {"|", ""},
      {"|C7/E Bb:3.5 |\n", "C7/E 2 Bb:3.5 2"},
      {"|C | D |\r\n", "C 4 | D 4 | \r 4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show(chart_reader::read_chart(c.content).bars), c.bars) << c.content;
  }
}

TEST(ReadChart, HeaderValues) {
  const Chart chart = chart_reader::read_chart(
      "Name:Tab end\t\nKey: Bb   \nStyle: Jazz Waltz\nTempo: -5  \nSections:\t8A  8B 16A \n");
  EXPECT_EQ(chart.name, "Tab end\t");
  EXPECT_EQ(chart.key, "Bb");
  EXPECT_EQ(chart.style, "Jazz Waltz");
  EXPECT_EQ(chart.tempo, -5);
  EXPECT_EQ(chart.sections, (std::vector<Section>{{8, "A"}, {8, "B"}, {16, "A"}}));

  EXPECT_EQ(chart_reader::read_chart("Style: Bossa Nova \n").style, "Bossa Nova");
  // "6/8" gives 4 beats per bar.
  EXPECT_EQ(chart_reader::beats_per_bar("6/8"), 4);
  EXPECT_EQ(chart_reader::read_chart("Name: A\nName: B  \n").name, "B");
  EXPECT_TRUE(chart_reader::read_chart("Sections:\n").sections.empty());
  // Tempo accepts the full 64-bit signed range. One past INT64_MAX fails, as the failure cases
  // show.
  EXPECT_EQ(chart_reader::read_chart("Tempo: 9223372036854775807\n").tempo, INT64_MAX);
  EXPECT_EQ(chart_reader::read_chart("Tempo: -9223372036854775808\n").tempo, INT64_MIN);
}

TEST(ReadChart, Failures) {
  struct Case {
    const char* content;
    const char* message;
  };
  // Header names must match exactly, with no leading space and no space before the colon. A bad
  // number fails with "int_of_string", which also covers a leading '+', a trailing tab and an
  // empty value.
  const std::vector<Case> cases = {
      {"name: x\n", "Invalid input line: name: x"},
      {"Name : x\n", "Invalid input line: Name : x"},
      {" Name: x\n", "Invalid input line:  Name: x"},
      {"Title: x\n", "Invalid input line: Title: x"},
      {"\r\n", "Invalid input line: \r"},
      {"C | D |\n", "Invalid input line: C | D |"},
      {"Chorus: bars 1 to 12 (repeat 3 times) \n",
       "Invalid chorus line: bars 1 to 12 (repeat 3 times) "},
      {"Chorus: bars 1 to 12\n", "Invalid chorus line: bars 1 to 12"},
      {"Chorus: bars -1 to 12 (repeat 3 times)\n",
       "Invalid chorus line: bars -1 to 12 (repeat 3 times)"},
      {"Chorus: bars 1 to 99999999999999999999 (repeat 3 times)\n", "int_of_string"},
      {"Sections: 8A 8C\n", "Invalid section specification: 8C"},
      {"Sections: A8\n", "Invalid section specification: A8"},
      {"Sections: 8AA\n", "Invalid section specification: 8AA"},
      {"Sections: 99999999999999999999A\n", "int_of_string"},
      {"Tempo: fast\n", "int_of_string"},
      {"Tempo: 12.5\n", "int_of_string"},
      {"Tempo: +12\n", "int_of_string"},
      {"Tempo: 1 2\n", "int_of_string"},
      {"Tempo:\n", "int_of_string"},
      {"Tempo: -\n", "int_of_string"},
      {"Tempo: 120\t\n", "int_of_string"},
      {"Tempo: 9223372036854775808\n", "int_of_string"},
      {"|_ C |\n", "First chord cannot be _"},
      {"Key: F\n| _ |\n", "First chord cannot be _"},
      {"|C || D |\n", "Empty bar: |C || D |"},
      {"|C |  | D |\n", "Empty bar: |C |  | D |"},
      {"||\n", "Empty bar: ||"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_of(c.content), c.message) << c.content;
  }
}

TEST(ReadChart, AFailureNamesItsLine) {
  struct Case {
    std::string content;
    int line;
  };
  // Lines count from 1 and include blank ones. A CRLF ending counts as one line, and unterminated
  // trailing text has its own line number.
  for (const Case& c : {Case{"Tempo: fast\n", 1}, Case{"Name: A\n\n  \n|C | G7 |\n|_ || D |\n", 5},
                        Case{"|C |\r\nChorus: bars\r\n", 2}, Case{"|C |\nfree text", 2}}) {
    try {
      chart_reader::read_chart(c.content);
      ADD_FAILURE() << "no failure: " << c.content;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.line(), c.line) << c.content;
    }
  }
}

TEST(Read, ReportsTheFileAndTheCause) {
  try {
    chart_reader::read("/nonexistent/chart.vrel");
    FAIL() << "no error";
  } catch (const SystemError& e) {
    // A SystemError's argument is the path, a colon, and the system's error text.
    EXPECT_EQ(*e.argument(), "/nonexistent/chart.vrel: No such file or directory");
  }
  try {
    chart_reader::read("/");
    FAIL() << "no error";
  } catch (const SystemError& e) {
    EXPECT_EQ(*e.argument(), "/: Is a directory");
  }
}

TEST(ReadChart, ARepeatedChordKeepsOneCopyOfItsText) {
  // Every bar-start "_" names the chord it repeats without copying its text.
  const Chart chart = chart_reader::read_chart("|C:3.5.b7.9.#11.13 |\n|_ | _ |\n");
  ASSERT_EQ(chart.bars.size(), 3u);
  for (const ChordBeats& chord : chart.bars.chords()) {
    // Every chord read from the chart points at the same text as the first bar's chord.
    EXPECT_EQ(chord.first.data(), chart.bars[0][0].first.data());
  }
}

}  // namespace
}  // namespace sorvo
