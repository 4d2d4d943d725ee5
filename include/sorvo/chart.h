// A chart as its file writes it: the header values and the bars, each chord
// symbol with its beats. Only the bars feed the analysis; the other fields
// are read and checked. Read one from a chart file's text, or build one in
// code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvo {

struct Rhythm {
  std::int64_t meter = 4;  // beats per bar: 3 for "3/4", else 4
  friend bool operator==(const Rhythm&, const Rhythm&) = default;
};

// One chord of a bar: its name as written, a view into the chart's text (a
// bar-start "_" names the chord it repeats), and its number of beats.
using ChordBeats = std::pair<std::string_view, std::int64_t>;

// The bars of a chart, kept flat: every chord of every bar in one list, bar
// after bar, and where each bar ends in it.
class BarList {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::span<const ChordBeats> operator[](std::size_t bar) const {
    const std::size_t start = bar == 0 ? 0 : ends_[bar - 1];
    return std::span<const ChordBeats>(chords_).subspan(start, ends_[bar] - start);
  }
  // Every chord of the chart, in order.
  const std::vector<ChordBeats>& chords() const { return chords_; }

  // A bar is built chord by chord: add to it, then close it.
  void add_chord(ChordBeats chord) { chords_.push_back(chord); }
  // Adds beats to the newest chord of the bar being built; false when the
  // bar has no chord yet.
  bool extend_chord(std::int64_t beats) {
    if (chords_.size() == (ends_.empty() ? 0 : ends_.back())) return false;
    chords_.back().second += beats;
    return true;
  }
  void close_bar() { ends_.push_back(chords_.size()); }
  // Storage for up to this many chords and bars, taken at once.
  void reserve(std::size_t chords, std::size_t bars) {
    chords_.reserve(chords);
    ends_.reserve(bars);
  }
  void add_bar(std::span<const ChordBeats> bar) {
    chords_.insert(chords_.end(), bar.begin(), bar.end());
    close_bar();
  }

  friend bool operator==(const BarList&, const BarList&) = default;

 private:
  std::vector<ChordBeats> chords_;
  std::vector<std::size_t> ends_;
};

struct Chorus {
  std::int64_t first_bar = 0;
  std::int64_t last_bar = 0;
  std::int64_t repeat = 0;
  friend bool operator==(const Chorus&, const Chorus&) = default;
};

// A section of the tune: its bars and its label. A chart file's Sections
// header labels them A or B; an imported tune keeps the source's labels ("i",
// "C", "Verse"), empty for bars before the source's first mark.
struct Section {
  std::int64_t count;
  std::string label;
  friend bool operator==(const Section&, const Section&) = default;
};

struct Chart {
  std::string name;
  Rhythm rhythm;
  std::optional<std::string> key;  // as written; none without a Key header
  std::optional<std::string> style;  // as written; none without a Style header
  std::int64_t tempo = 120;  // 120 unless a Tempo header gives another
  bool tempo_written = false;  // whether a Tempo header gave it
  BarList bars;
  Chorus chorus;
  std::vector<Section> sections;
  // The text the chart was read from, which the bars' chord names point into;
  // copies of the chart share it.
  std::shared_ptr<const std::string> text;
};

// Reads a chart from the text of a chart file. Throws Error (a Failure, with
// the line it was found on) for text that is no chart: "Invalid input line:
// Tempo 120", "Empty bar: |C || D |".
Chart read_chart(std::string text);
// Reads the chart file at path. Throws Error as read_chart does, or a
// Sys_error "<path>: <cause>" when the file cannot be read; either names the
// file.
Chart read_chart_file(const std::string& path);

// A chart built in code, bar by bar, each chord symbol with its beats:
//
//   sorvo::Chart chart = sorvo::ChartBuilder().name("Blues").key("F")
//                            .bar({{"F7", 4}}).bar({{"Bb7", 2}, {"Bdim7", 2}}).build();
//
// The symbols are read as a chart file's (see the chart format); a symbol the
// analysis cannot read fails when the chart is analysed.
class ChartBuilder {
 public:
  ChartBuilder& name(std::string name);
  ChartBuilder& key(std::string key);
  ChartBuilder& style(std::string style);
  ChartBuilder& tempo(std::int64_t tempo);
  // The beats of a bar as the chart's meter says them: 3 for 3/4, else 4.
  // The bars' own beats are those their chords are given.
  ChartBuilder& meter(std::int64_t beats);
  // A bar of chords. Throws Error (Failure) for a bar without a chord or a
  // chord of fewer than zero beats.
  ChartBuilder& bar(std::initializer_list<std::pair<std::string_view, std::int64_t>> chords);
  Chart build() const;

 private:
  // Where a symbol stands in symbols_, and its beats.
  struct Placed {
    std::size_t start;
    std::size_t size;
    std::int64_t beats;
  };
  std::string name_;
  std::optional<std::string> key_;
  std::optional<std::string> style_;
  std::optional<std::int64_t> tempo_;
  std::int64_t meter_ = 4;
  std::string symbols_;
  std::vector<Placed> chords_;
  std::vector<std::size_t> bar_ends_;
};

}  // namespace sorvo
