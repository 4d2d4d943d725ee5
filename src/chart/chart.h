// The chart record: what a chart file says, header and bars. Only the bars
// feed the analysis; the other fields are read and validated.
#pragma once

#include <cstddef>
#include <cstdint>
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

struct Section {
  std::int64_t count;
  char letter;  // 'A' or 'B'
  friend bool operator==(const Section&, const Section&) = default;
};

struct Chart {
  std::string name;
  Rhythm rhythm;
  std::optional<std::string> key;  // as written; none without a Key header
  std::optional<std::string> style;  // as written; none without a Style header
  std::int64_t tempo = 120;
  BarList bars;
  Chorus chorus;
  std::vector<Section> sections;
  // The text the chart was read from, which the bars' chord names point into;
  // copies of the chart share it.
  std::shared_ptr<const std::string> text;
};

}  // namespace sorvo
