// The public library as a program outside the repository uses it: through
// <sorvo/sorvo.h> alone.
#include <sorvo/sorvo.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/command.h"

namespace {

using sorvo::testing::run_command;
using sorvo::testing::run_sorvo;
using sorvo::testing::TempDir;

// Degree and alteration are narrowed to int8_t; numeral(2) is II with no alteration.
sorvo::Numeral numeral(int degree, int alteration = 0) {
  return sorvo::Numeral{static_cast<std::int8_t>(degree), static_cast<std::int8_t>(alteration)};
}

// Dm7 and G7 share the first bar at 2 beats each, so CMaj7 starts at beat 4 and A7 at beat 8,
// lasting 4. Groups list chord indices, here the two Dm7 G7 pairs. written[2] is CMaj7 in the
// second bar, so bar numbers count from 0.
TEST(Library, ReadsAChartAndGivesItsReadingsAsValues) {
  const sorvo::Analysis analysis = sorvo::analyse(sorvo::read_chart("Name: Cadences\nKey: C\n|Dm7 G7 | CMaj7 | A7 | Dm7 G7 |\n"));
  EXPECT_EQ(analysis.name(), "Cadences");
  EXPECT_EQ(analysis.key(), "C");
  EXPECT_EQ(analysis.bars(), 4u);
  const std::vector<sorvo::Analysis::Chord> chords = analysis.chords();
  ASSERT_EQ(chords.size(), 6u);
  EXPECT_EQ(chords[0].symbol, "Dm7");
  EXPECT_EQ(chords[0].kind, sorvo::ChordKind::MinorSeventh);
  EXPECT_EQ(chords[0].reading, (sorvo::Reading{sorvo::reading::OnDegree{numeral(2), sorvo::ChordKind::MinorSeventh}}));
  EXPECT_EQ(chords[1].reading, (sorvo::Reading{sorvo::reading::Dominant{numeral(1)}}));
  EXPECT_EQ(chords[1].arrow, (sorvo::Arrow{sorvo::arrow::Resolve{2}}));
  EXPECT_EQ(chords[3].label, "V7/II");
  EXPECT_EQ(chords[3].onset, 8);
  EXPECT_EQ(chords[3].duration, 4);
  EXPECT_EQ(analysis.groups(), (std::vector<sorvo::Group>{sorvo::group::TwoFive{{0, 1}}, sorvo::group::TwoFive{{4, 5}}}));
  ASSERT_EQ(analysis.regions().size(), 1u);
  EXPECT_EQ(analysis.regions()[0].key, "C");
  EXPECT_FALSE(analysis.regions()[0].minor);
  const std::vector<sorvo::Analysis::Written> written = analysis.written();
  ASSERT_EQ(written.size(), 6u);
  EXPECT_EQ(written[2].bar, 1u);
  EXPECT_EQ(written[2].symbol, "CMaj7");
}

TEST(Library, TextIsWhatSorvoPrintsForEveryExample) {
  // For each .vrel example, the library's text must match what the sorvo program prints to
  // standard output.
  for (const auto& entry : std::filesystem::directory_iterator(SORVO_SOURCE_DIR "/examples")) {
    if (entry.path().extension() != ".vrel") continue;
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    EXPECT_EQ(sorvo::analysis_text(sorvo::analyse(sorvo::read_chart_file(path))), run_sorvo({path}).out);
  }
}

// One analyser keeps a corpus of analyses in shared blocks of memory once it
// has made many; every analysis stays whole, and reads as a lone one does,
// after the analyser is gone and after most of the others are.
TEST(Library, AnalysesKeptInBulkOutliveTheirAnalyser) {
  std::vector<std::string> charts;
  for (const auto& entry : std::filesystem::directory_iterator(SORVO_SOURCE_DIR "/examples")) {
    // The raw chart texts are kept so each can be parsed again for every analysis.
    if (entry.path().extension() == ".vrel") charts.push_back(*sorvo::read_chart_file(entry.path().string()).text);
  }
  ASSERT_FALSE(charts.empty());
  // Well past the first quarter megabyte, which is kept as ordinary memory,
  // and into more than one block.
  const std::size_t count = 300 * charts.size();
  // Cycles through the examples, reading the chart afresh each time.
  const auto chart = [&](std::size_t i) { return sorvo::read_chart(charts[i % charts.size()]); };
  std::vector<sorvo::Analysis> kept;
  {
    // The analyser goes out of scope before any check, so every kept analysis must stand without
    // it.
    sorvo::Analyser analyser;
    for (std::size_t i = 0; i < count; ++i) kept.push_back(analyser.analyse(chart(i)));
  }
  // Every 37th analysis is compared with a fresh standalone one.
  for (std::size_t i = 0; i < count; i += 37) {
    EXPECT_EQ(sorvo::analysis_text(kept[i]), sorvo::analysis_text(sorvo::analyse(chart(i)))) << i;
  }
  // All but the last analysis are destroyed, then the last one is checked again.
  kept.erase(kept.begin(), kept.end() - 1);
  EXPECT_EQ(sorvo::analysis_text(kept[0]), sorvo::analysis_text(sorvo::analyse(chart(count - 1))));
}

TEST(Library, RowsAndSummaryAreWhatTheExportWrites) {
  const std::string path = SORVO_SOURCE_DIR "/examples/slow_boat_blues.vrel";
  const sorvo::Analysis analysis = sorvo::analyse(sorvo::read_chart_file(path));
  // Chord rows as TSV and as JSON lines, and the summary row, must match the export program's
  // output for the same chart.
  EXPECT_EQ(sorvo::tsv(sorvo::chord_rows(analysis, path)), run_command(SORVO_EXPORT_BINARY, {path}).out);
  EXPECT_EQ(sorvo::json_lines(sorvo::chord_rows(analysis, path)),
            run_command(SORVO_EXPORT_BINARY, {"--format", "jsonl", path}).out);
  EXPECT_EQ(sorvo::tsv(sorvo::summary_row(analysis, path)), run_command(SORVO_EXPORT_BINARY, {"--summary", path}).out);
  // A table of no chart is the export's header line alone.
  const auto header = [](const std::string& tsv) { return tsv.substr(0, tsv.find('\n') + 1); };
  EXPECT_EQ(sorvo::tsv(sorvo::Table{sorvo::chord_table_columns(), {}}),
            header(run_command(SORVO_EXPORT_BINARY, {path}).out));
  EXPECT_EQ(sorvo::tsv(sorvo::Table{sorvo::summary_table_columns(), {}}),
            header(run_command(SORVO_EXPORT_BINARY, {"--summary", path}).out));
}

TEST(Library, AChartBuiltInCodeIsTheChartItsTextWrites) {
  // Each bar lists (symbol, beats) pairs, and the text form writes the same bars. The built chart
  // must analyse exactly as the parsed one, and tempo_written stays false until tempo is set.
  const sorvo::Chart built = sorvo::ChartBuilder()
                                 .name("Built")
                                 .key("F")
                                 .bar({{"Gm7", 2}, {"C7", 2}})
                                 .bar({{"FMaj7", 4}})
                                 .bar({{"D7", 3}, {"D7/F#", 1}})
                                 .bar({{"Gm7", 4}})
                                 .build();
  const sorvo::Chart read = sorvo::read_chart("Name: Built\nKey: F\n|Gm7 C7 | FMaj7 | D7 _ _ D7/F# | Gm7 |\n");
  EXPECT_EQ(sorvo::analysis_text(sorvo::analyse(built)), sorvo::analysis_text(sorvo::analyse(read)));
  EXPECT_EQ(sorvo::analyse(built).name(), "Built");
  EXPECT_FALSE(built.tempo_written);
  const sorvo::Chart timed = sorvo::ChartBuilder().tempo(96).bar({{"C", 4}}).build();
  EXPECT_EQ(timed.tempo, 96);
  EXPECT_TRUE(timed.tempo_written);
}

TEST(Library, ErrorsHaveAKindAMessageAndTheirPlace) {
  try {
    // The failing input line is the fourth, "Tempo 120", and its number is reported by line().
    sorvo::read_chart("Key: C\n\n|C |\nTempo 120\n");
    FAIL() << "no error";
  } catch (const sorvo::Error& error) {
    EXPECT_EQ(error.kind(), sorvo::ErrorKind::Failure);
    EXPECT_EQ(error.kind_name(), "Failure");
    EXPECT_STREQ(error.what(), "Invalid input line: Tempo 120");
    EXPECT_EQ(error.line(), 4);
  }
  TempDir dir;
  const std::string missing = dir.path() + "/missing.vrel";
  try {
    sorvo::read_chart_file(missing);
    FAIL() << "no error";
  } catch (const sorvo::Error& error) {
    EXPECT_EQ(error.kind(), sorvo::ErrorKind::SystemError);
    EXPECT_EQ(error.file(), missing);
    EXPECT_EQ(std::string(error.what()), missing + ": No such file or directory");
  }
  const std::string bad = dir.write("bad.vrel", "|C | Hm7 |\n");
  try {
    sorvo::analyse(sorvo::read_chart_file(bad));
    FAIL() << "no error";
  } catch (const sorvo::Error& error) {
    EXPECT_EQ(error.kind(), sorvo::ErrorKind::Failure);
    // A chord-name failure during analysis must read the same as the two lines the sorvo program
    // writes to standard error.
    EXPECT_EQ(run_sorvo({bad}).err, "Uncaught exception: Failure(\"" + std::string(error.what()) + "\")\n" +
                                        "Fatal error: exception Failure(\"" + error.what() + "\")\n");
  }
  try {
    // A 3/4 chart of one bar is shorter than the 4 beats analysis requires.
    sorvo::analyse(sorvo::read_chart("Meter: 3/4\n|C |\n"));
    FAIL() << "no error";
  } catch (const sorvo::Error& error) {
    EXPECT_STREQ(error.what(), "Chart is shorter than one 4-beat bar");
  }
}

TEST(Library, VersionIsTheProjectVersion) { EXPECT_EQ(sorvo::version(), SORVO_VERSION); }

}  // namespace
