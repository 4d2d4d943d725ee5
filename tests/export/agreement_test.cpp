// The table agrees with the text output of sorvo: both programs run on the
// same chart, and what the picture shows is read back from it and compared
// with the rows: the labels in order, the key at the start of every key
// region, and every arrow with the chords it joins.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"

namespace sorvo::testing {
namespace {

// What a chart's analysis shows, each item named by the roots of its chords:
// "D IIm7", "C Cm" (a region in Cm starting on a C chord), "G resolve C".
struct Shown {
  std::vector<std::string> labels;
  std::vector<std::string> keys;
  std::vector<std::string> arrows;
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

std::string root_of(const std::string& chord) {
  const std::size_t end = chord.find_first_not_of("#b", 1);
  return chord.substr(0, end);
}

// The word of the row that starts at column, or nothing.
std::optional<std::string> word_at(const std::string& row, std::size_t column) {
  if (column >= row.size() || row[column] == ' ' || (column > 0 && row[column - 1] != ' ')) return std::nullopt;
  return row.substr(column, row.find(' ', column) - column);
}

struct Chord {
  std::size_t column;
  std::string root;
};

// Reads the printed analysis: blocks of five rows (keys, arrows, labels,
// chords, brackets) and an empty line. An arrow cut at the end of a line
// goes on at the start of the next one.
Shown read_picture(const std::string& text) {
  Shown shown;
  const std::vector<std::string> lines = split(text, '\n');
  std::string pending_source;  // the root an unfinished arrow starts from
  std::string pending_arrow;   // its characters so far
  std::string pending_passing;
  for (std::size_t block = 0; block + 4 < lines.size(); block += 6) {
    const std::string& keys = lines[block];
    const std::string& arrows = lines[block + 1];
    const std::string& labels = lines[block + 2];
    const std::string& chord_row = lines[block + 3];
    std::vector<Chord> chords;
    for (std::size_t column = 0; column < chord_row.size(); ++column) {
      const std::optional<std::string> word = word_at(chord_row, column);
      if (word && *word != "|" && *word != "/") chords.push_back({column, root_of(*word)});
    }
    for (const Chord& chord : chords) {
      if (const auto label = word_at(labels, chord.column)) shown.labels.push_back(chord.root + " " + *label);
    }
    // A key name stands a column before the first chord of a bar (over the
    // blank after the bar line), right over any other, or pushed further
    // right by the key name before it: it names the last chord that starts
    // at most a column after it.
    for (std::size_t column = 0; column < keys.size(); ++column) {
      const std::optional<std::string> key = word_at(keys, column);
      if (!key || !key->ends_with(':')) continue;
      std::string root;
      for (const Chord& chord : chords) {
        if (chord.column <= column + 1) root = chord.root;
      }
      shown.keys.push_back(root + " " + key->substr(0, key->size() - 1));
    }
    for (std::size_t start = 0; start < arrows.size(); ++start) {
      const std::optional<std::string> run = word_at(arrows, start);
      if (!run) continue;
      if (pending_arrow.empty()) {
        for (const Chord& chord : chords) {
          if (chord.column < start) pending_source = chord.root;
        }
      }
      pending_arrow += *run;
      if (const std::size_t colon = run->find(':'); colon != std::string::npos) {
        for (const Chord& chord : chords) {
          if (chord.column == start + colon) pending_passing = chord.root;
        }
      }
      // An arrow that reaches the end of the line goes on; one that stops
      // short of its head points into the unfinished last bar, not shown.
      const std::size_t end = start + run->size() - 1;
      if (end + 1 == arrows.size()) continue;
      if (!run->ends_with('>')) {
        pending_arrow.clear();
        start = end;
        continue;
      }
      std::string target;
      for (auto chord = chords.rbegin(); chord != chords.rend(); ++chord) {
        if (chord->column > end) target = chord->root;
      }
      if (pending_arrow.starts_with('.')) {
        shown.arrows.push_back(pending_source + " subresolve " + target);
      } else if (pending_arrow.find(':') != std::string::npos) {
        // Dashes to the passing chord, then its own semitone step in dots.
        shown.arrows.push_back(pending_source + " passing " + target);
        shown.arrows.push_back(pending_passing + " subresolve " + target);
      } else {
        shown.arrows.push_back(pending_source + " resolve " + target);
      }
      pending_arrow.clear();
      start = end;
    }
  }
  return shown;
}

// Reads the table, keeping what the text output can show: it leaves out an
// unfinished last bar of under four beats, and anything starting there.
Shown read_table(const std::string& table) {
  std::vector<std::map<std::string, std::string>> rows;
  const std::vector<std::string> lines = split(table, '\n');
  const std::vector<std::string> header = split(lines.at(0), '\t');
  long long beats = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> cells = split(lines[i], '\t');
    cells.resize(header.size());
    std::map<std::string, std::string> row;
    for (std::size_t c = 0; c < header.size(); ++c) row[header[c]] = cells[c];
    beats += std::stoll(row.at("duration"));
    rows.push_back(row);
  }
  const long long shown_beats = beats - beats % 4;
  const auto is_shown = [&](const std::map<std::string, std::string>& row) {
    return std::stoll(row.at("onset")) < shown_beats;
  };
  Shown shown;
  std::string region;
  for (const auto& row : rows) {
    if (!is_shown(row)) continue;
    if (!row.at("label").empty()) shown.labels.push_back(row.at("root") + " " + row.at("label"));
    if (row.at("region") != region) shown.keys.push_back(row.at("root") + " " + row.at("key"));
    region = row.at("region");
    if (row.at("arrow").empty()) continue;
    const auto& target = rows.at(std::stoul(row.at("arrow_to")) - 1);
    if (is_shown(target)) shown.arrows.push_back(row.at("root") + " " + row.at("arrow") + " " + target.at("root"));
  }
  return shown;
}

void expect_agreement(const std::string& chart_file) {
  const CommandResult text = run_sorvo({chart_file});
  const CommandResult table = run_command(SORVO_EXPORT_BINARY, {chart_file});
  ASSERT_EQ(text.status, 0) << text.err;
  ASSERT_EQ(table.status, 0) << table.err;
  const Shown pictured = read_picture(text.out);
  const Shown exported = read_table(table.out);
  EXPECT_FALSE(pictured.labels.empty()) << chart_file;
  EXPECT_EQ(exported.labels, pictured.labels) << chart_file;
  EXPECT_EQ(exported.keys, pictured.keys) << chart_file;
  EXPECT_EQ(exported.arrows, pictured.arrows) << chart_file;
}

TEST(Agreement, ExampleCharts) {
  for (const char* name : {"corner_turnaround", "late_tram_home", "porch_waltz", "slow_boat_blues"}) {
    expect_agreement(std::string(SORVO_SOURCE_DIR) + "/examples/" + name + ".vrel");
  }
}

// The worked charts of the printed analysis, but for the one with a chord of
// no beats: the picture cannot show an arrow to a chord without a column.
TEST(Agreement, WorkedCharts) {
  TempDir dir;
  for (const char* chart : {
           "Key: C\n|Dm7 G7 | C | A7 | Dm7 G7 |\n",
           "|Dm7 _ G7 Db7 | CMaj7 |\n",
           "Meter: 3/4\n|Dm7 | G7 | CMaj7 | CMaj7 |\n",
           "Meter: 3/4\n|Dm7 G7 | CMaj7 | Dm7 G7 | CMaj7 |\n",
           "|C Am7 Dm7 | G7 |\n",
           "Meter: 3/4\n|CMaj7 | Dm7 G7 | CMaj7 | CMaj7 | F |\n",
           "Meter: 3/4\n| CMaj7 | Am7 | Dm7 | G7 | CMaj7 |\n",
           "Meter: 3/4\n| CMaj7 | CMaj7 | CMaj7 | CMaj7 | Abm7 Db7 GbMaj7 |\n",
           "Meter: 3/4\n| CMaj7 | CMaj7 | CMaj7 _ Dm7 | Dm7 | G7 |\n",
           "Meter: 3/4\n| CMaj7 | CMaj7 | CMaj7 _ Dm7 | G7 | Db7 _ CMaj7 |\n",
           "Meter: 3/4\n| CMaj7 | CMaj7 | CMaj7 | Dm7 | G7 | G7 | Db7 _ CMaj7 |\n",
           "|Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 |\n",
           "|Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | C | Dm7 |\n",
           "|Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 |\n"
           "|G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 | C | Dm7 G7 |\n|C |\n",
           "|C:3.5.7.9.#11.13.3.5.7.9.#11.13.3.5.7.9.#11.13.3.5.7.9.#11.13.3.5.7.9.#11.13 | C |\n",
           // Key changes, a chain of dominants and a tritone substitute.
           "|CMaj7 | E7 | A7 | D7 | G7 | Gm7 C7 | FMaj7 | Bbm7 Eb7 | AbMaj7 | Dm7 Db7 | CMaj7 |\n",
       }) {
    expect_agreement(dir.write("chart.vrel", chart));
  }
}

}  // namespace
}  // namespace sorvo::testing
