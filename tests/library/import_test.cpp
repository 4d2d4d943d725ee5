// Tunes imported through the public library: what each tune holds, the
// chart it carries analysing as the chart file sorvo-import writes for it,
// and the errors of inputs that give no tune.
#include <sorvo/sorvo.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "support/command.h"

namespace {

using sorvo::testing::read_file;
using sorvo::testing::run_command;
using sorvo::testing::TempDir;

// Fixture inputs live under the source tree compiled in as SORVO_SOURCE_DIR, and the trailing
// slash lets a bare file name be appended directly.
const std::string fixtures = SORVO_SOURCE_DIR "/tests/library/fixtures/";

// What one imported tune should hold. Year and tempo are optional because an input may not give
// them, index is the tune's 1-based place in its input, and skipped holds the reason text for a
// tune that yields no chart.
struct ExpectedTune {
  std::string name;
  std::string composer;
  std::optional<int> year;
  std::string style;
  std::string key;
  std::string meter;
  std::optional<int> tempo;
  int index;
  int bars;
  std::vector<std::string> notes;
  std::optional<std::string> skipped;
};

// The expected source is passed separately because it is the name the input was imported under,
// not a property of the tune.
void expect_tune(const sorvo::ImportedTune& tune, const ExpectedTune& expected, const std::string& source) {
  SCOPED_TRACE(expected.name);
  EXPECT_EQ(tune.name, expected.name);
  EXPECT_EQ(tune.facts.composer, expected.composer);
  EXPECT_EQ(tune.facts.year, expected.year);
  EXPECT_EQ(tune.facts.style, expected.style);
  EXPECT_EQ(tune.facts.key, expected.key);
  EXPECT_EQ(tune.facts.meter, expected.meter);
  EXPECT_EQ(tune.facts.tempo, expected.tempo);
  EXPECT_EQ(tune.facts.source, source);
  EXPECT_EQ(tune.facts.index, expected.index);
  EXPECT_EQ(tune.bars, expected.bars);
  EXPECT_EQ(tune.notes, expected.notes);
  EXPECT_EQ(tune.skipped, expected.skipped);
  // These last two checks tie the chart to the skip: a skipped tune has neither a chart nor chart
  // text, and any other tune has both.
  EXPECT_EQ(tune.chart.has_value(), !expected.skipped);
  EXPECT_EQ(tune.chart_text.empty(), expected.skipped.has_value());
}

// The chart in memory analyses exactly as its text reads and analyses.
void expect_chart_as_its_text(const sorvo::ImportedTune& tune) {
  SCOPED_TRACE(tune.name);
  // Dereferences the chart, so this must only be called for tunes whose chart is set, as the
  // caller checks.
  const sorvo::Analysis in_memory = sorvo::analyse(*tune.chart);
  const sorvo::Analysis read_back = sorvo::analyse(sorvo::read_chart(tune.chart_text));
  EXPECT_EQ(sorvo::analysis_text(in_memory), sorvo::analysis_text(read_back));
  EXPECT_EQ(in_memory.name(), read_back.name());
  EXPECT_EQ(in_memory.key(), read_back.key());
  EXPECT_EQ(in_memory.meter(), read_back.meter());
  EXPECT_EQ(in_memory.bars(), read_back.bars());
}

// The parts between separators, empty ones included.
std::vector<std::string> split(const std::string& text, char separator) {
  // Starting with one empty part means text without separators gives one part and empty text gives
  // {""}; for example "a\t\tb" gives {"a", "", "b"} and "x\n" gives {"x", ""}.
  std::vector<std::string> parts{""};
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string joined(const std::vector<std::string>& notes) {
  std::string text;
  // Joins the notes with "; " and puts none before the first, so no notes give an empty cell.
  for (const std::string& note : notes) text += (text.empty() ? "" : "; ") + note;
  return text;
}

// A missing value becomes an empty cell, matching what the metadata table holds for it.
std::string number(const std::optional<int>& value) { return value ? std::to_string(*value) : ""; }

// What sorvo-import writes for the input: each written tune's chart file,
// named as chart_file_names() names it, and its row of the metadata table
// holding the tune's values.
void expect_what_the_command_writes(const std::string& input, const std::vector<sorvo::ImportedTune>& tunes) {
  TempDir dir;
  // Runs the real command with its output directory set to the fresh temporary directory, so that
  // only this input's files are there.
  run_command(SORVO_IMPORT_BINARY, {"-o", dir.path(), input});
  // The header goes, and the empty part after the last line break.
  std::vector<std::string> rows = split(dir.read("metadata.tsv"), '\n');
  // This relies on the table having a header line and ending in a line break.
  rows = std::vector<std::string>(rows.begin() + 1, rows.end() - 1);
  // The names come one per tune, with an empty name for a skipped tune.
  const std::vector<std::string> files = sorvo::chart_file_names(tunes);
  ASSERT_EQ(files.size(), tunes.size());
  // Skipped tunes have no row, so the row index falls behind the tune index after each skip:
  // links.txt gives three tunes but only two rows.
  std::size_t row = 0;
  for (std::size_t t = 0; t < tunes.size(); ++t) {
    const sorvo::ImportedTune& tune = tunes[t];
    if (tune.skipped) {
      EXPECT_EQ(files[t], "");
      continue;
    }
    ASSERT_LT(row, rows.size());
    const std::vector<std::string> cells = split(rows[row++], '\t');
    // Thirteen cells: the chart file name followed by the twelve values listed below.
    ASSERT_EQ(cells.size(), 13u) << rows[row - 1];
    EXPECT_EQ(cells[0], files[t]);
    // The file the row names holds exactly the chart text the library produced.
    EXPECT_EQ(dir.read(cells[0]), tune.chart_text);
    EXPECT_EQ(std::vector<std::string>(cells.begin() + 1, cells.end()),
              (std::vector<std::string>{tune.name, tune.facts.composer, number(tune.facts.year), tune.facts.style,
                                        tune.facts.key, tune.facts.meter, number(tune.facts.tempo),
                                        tune.facts.source, std::to_string(tune.facts.index),
                                        std::to_string(tune.bars), joined(tune.notes),
                                        sorvo::sections_text(tune.sections)}));
  }
  // Every row was matched to a tune, so the command wrote no extra rows.
  EXPECT_EQ(row, rows.size());
}

TEST(LibraryImport, ImportsTheTunesOfEachKindOfInput) {
  struct Case {
    std::string file;
    std::vector<ExpectedTune> tunes;
  };
  // Indexes count from 1 within each file, and the third tune of links.txt is kept in the list
  // with 0 bars and its skip reason, not dropped.
  const std::vector<Case> cases = {
      {"links.txt",
       {{"The Blues", "One Player", std::nullopt, "Medium Swing", "F", "4/4", 120, 1, 8,
         {"ignored \"u\" after F7"}, std::nullopt},
        // Its last bar, in 5/4, is written as 4/4: the chart ends in four beats a bar.
        {"Waltz for Two", "Two Player", std::nullopt, "Jazz Waltz", "Cm", "3/4, 5/4", 150, 2, 4,
         {"1 bar in 5/4 written as 4/4"}, std::nullopt},
        {"Nothing", "Me", std::nullopt, "Swing", "C", "", std::nullopt, 3, 0, {}, "empty chart"}}},
      {"gentle_rain.jazz",
       {{"The Gentle Rain", "Some Someone", 1965, "", "Bbm", "4/4, 3/4", std::nullopt, 1, 6, {}, std::nullopt}}},
      {"blue_day.musicxml",
       {{"Blue Day", "B. Writer", std::nullopt, "", "F", "4/4, 6/8", 132, 1, 4, {"2 bars in 6/8 written as 4/4"},
         std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = fixtures + c.file;
    // The result holds every tune of the input in order, skipped ones included.
    const std::vector<sorvo::ImportedTune> tunes = sorvo::import_file(path);
    ASSERT_EQ(tunes.size(), c.tunes.size());
    for (std::size_t i = 0; i < tunes.size(); ++i) {
      expect_tune(tunes[i], c.tunes[i], path);
      if (tunes[i].chart) expect_chart_as_its_text(tunes[i]);
    }
    expect_what_the_command_writes(path, tunes);
  }
}

TEST(LibraryImport, BytesReadElsewhereAreImportedUnderTheirName) {
  const std::string score = read_file(fixtures + "blue_day.musicxml");
  // The given name, not the place the bytes were read from, becomes the tune's source.
  const std::vector<sorvo::ImportedTune> named = sorvo::import_bytes(score, "scores/blue_day.musicxml");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].facts.source, "scores/blue_day.musicxml");
  // The bytes give the same chart as importing the file itself.
  EXPECT_EQ(named[0].chart_text, sorvo::import_file(fixtures + "blue_day.musicxml")[0].chart_text);
  // From standard input a score is told by its content; a score without a
  // title is named after its file, when it has one.
  const std::string untitled = score.substr(0, score.find("<work>")) + score.substr(score.find("</work>") + 7);
  const std::vector<sorvo::ImportedTune> piped = sorvo::import_bytes(untitled, "-");
  ASSERT_EQ(piped.size(), 1u);
  EXPECT_EQ(piped[0].facts.source, "standard input");
  // With "-" there is no file name to fall back on, so the untitled score gets an empty name.
  EXPECT_EQ(piped[0].name, "");
  // The name comes from the file name without its directory or extension: "charts/Blue Night.xml"
  // gives "Blue Night".
  EXPECT_EQ(sorvo::import_bytes(untitled, "charts/Blue Night.xml").at(0).name, "Blue Night");
}

TEST(LibraryImport, ChartFilesOfTheSameTitleAreNumbered) {
  // The same tune twice, then a tune without chords between two more.
  const std::string blues = "Blues=Me==Swing=F==1r34LbKcu7{*AT44F7XyQ|Bb7XyQ|F7XyQ|C7XyQ}==120=0";
  const std::string empty = "Blues=Me==Swing=C==%20%20%20==0=0";
  const std::vector<sorvo::ImportedTune> tunes =
      sorvo::import_bytes("irealb://" + blues + "===" + blues + "===" + empty + "===" + blues + "===List", "list.txt");
  // Names are the lower-cased title with .vrel; a repeat gets -2, -3 in order of appearance, and
  // the skipped tune gets "" without using up a number, so the fourth tune is blues-3, not
  // blues-4.
  EXPECT_EQ(sorvo::chart_file_names(tunes),
            (std::vector<std::string>{"blues.vrel", "blues-2.vrel", "", "blues-3.vrel"}));
}

TEST(LibraryImport, ADashReadsStandardInput) {
  // Keeps a copy of the real standard input so it can be put back after the import.
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  const int file = ::open((fixtures + "links.txt").c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  ::dup2(file, STDIN_FILENO);
  ::close(file);
  std::vector<sorvo::ImportedTune> tunes;
  // Catching the error instead of letting it escape means the restore below still runs when the
  // import fails with a sorvo::Error.
  try {
    tunes = sorvo::import_file("-");
  } catch (const sorvo::Error& error) {
    ADD_FAILURE() << error.what();
  }
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  // The same three tunes as importing links.txt by path, but with "standard input" as their
  // source.
  ASSERT_EQ(tunes.size(), 3u);
  EXPECT_EQ(tunes[1].name, "Waltz for Two");
  EXPECT_EQ(tunes[1].facts.source, "standard input");
}

// The error of importing, caught; none when nothing is thrown.
template <typename Import>
std::optional<sorvo::Error> error_of(Import import) {
  // Runs the import and returns a copy of the sorvo::Error it throws; any other exception type
  // passes through uncaught.
  try {
    import();
  } catch (const sorvo::Error& error) {
    return error;
  }
  return std::nullopt;
}

TEST(LibraryImport, InputsThatGiveNoTuneFailWithTheirKindNamingTheFile) {
  const std::string too_large = "larger than 16 MiB, the most one input may hold";
  struct Case {
    std::string file;
    std::string bytes;
    sorvo::ErrorKind kind;
    std::string message;
  };
  // The last case is one byte over 16 MiB, 16 << 20 being 16777216.
  const std::vector<Case> cases = {
      {"words.txt", "Just words.\n", sorvo::ErrorKind::UnknownInput,
       "no irealb://, irealbook:// or **jazz data"},
      {"broken.musicxml", "<score-partwise><part", sorvo::ErrorKind::UnreadableScore,
       "not XML (Error parsing start element tag at byte 20)"},
      {"opus.xml", "<?xml version=\"1.0\"?><opus/>", sorvo::ErrorKind::UnreadableScore,
       "not a MusicXML score (the document is <opus>)"},
      {"huge.txt", std::string((std::size_t{16} << 20) + 1, ' '), sorvo::ErrorKind::InputTooLarge, too_large},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Returns the path of the written file inside the temporary directory.
    const std::string path = dir.write(c.file, c.bytes);
    // Each bad input is tried twice, by its path and as bytes under its bare file name, and the
    // error must name whichever of the two it was given.
    for (const auto& [name, error] :
         {std::pair{path, error_of([&] { sorvo::import_file(path); })},
          std::pair{c.file, error_of([&] { sorvo::import_bytes(c.bytes, c.file); })}}) {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->kind(), c.kind);
      EXPECT_EQ(error->what(), c.message);
      EXPECT_EQ(error->file(), name);
    }
  }
  // This file is never written, so opening it fails.
  const std::string missing = dir.path() + "/missing.html";
  const std::optional<sorvo::Error> unreadable = error_of([&] { sorvo::import_file(missing); });
  ASSERT_TRUE(unreadable);
  EXPECT_EQ(unreadable->kind(), sorvo::ErrorKind::SystemError);
  // The message is the path followed by the system's description of the failure.
  EXPECT_EQ(unreadable->what(), missing + ": No such file or directory");
  EXPECT_EQ(unreadable->file(), missing);
}

}  // namespace
