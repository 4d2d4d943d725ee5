// A tune as the importers read it: its header facts and the bars a player
// plays once through, each bar holding its chords with their relative lengths.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <sorvo/chart.h>

namespace sorvo::import {

// A time signature as written: 4/4, 3/4, 12/8 ...
struct Meter {
  int count = 4;
  int unit = 4;
  friend bool operator==(const Meter&, const Meter&) = default;
};

// One chord of a bar. Lengths count in units of the source (cells of a row,
// fractions of a whole note); only their proportions within a bar matter.
struct BarChord {
  std::string symbol;  // a chord symbol the analyser reads
  int length = 0;
  friend bool operator==(const BarChord&, const BarChord&) = default;
};

struct Bar {
  Meter meter;  // as the source writes it (5/4 and 6/8 stay so)
  std::vector<BarChord> chords;  // never empty in a finished tune
  friend bool operator==(const Bar&, const Bar&) = default;
};

// The section a written bar belongs to, as the source marks it.
struct BarSection {
  std::string label;    // empty for bars before the first mark
  bool marked = false;  // the mark stands on this bar: each time it is played, the section starts again
};

struct Tune {
  std::string name;      // in natural order ("The Gentle Rain")
  std::string composer;  // in reading order ("John Coltrane"), may be empty
  std::optional<int> year;  // of composition, when the source gives it
  std::string style;     // as the source names it, may be empty
  std::string key;       // "Bb", "Am"; may be empty
  std::optional<int> tempo;
  std::string source;    // the input the tune was read from
  int index = 1;         // the tune's place in that input, from 1
  std::vector<Bar> bars;
  // The sections as played, their counts those of `bars`; none when the
  // source marks none.
  std::vector<Section> sections;
  // What could not be carried over, in words, for the report.
  std::vector<std::string> notes;
  // Chord symbols that have no written form: the tune is not written.
  std::vector<std::string> unwritable;
  // Why the tune is not written at all (an empty chart, ...), if so.
  std::optional<std::string> skipped;
};

// A tune plays at most 16 times the bars it writes, and its repeats, endings,
// jumps and expansion lists add at most 10,000 bars to them. Real forms stay
// far below: the repeats and jumps of an iReal chart play a bar at most nine
// times ("9x") and once more after a D.C., the longest expansion list of the
// iRb corpus plays five times the bars it writes, and the longest real tune
// plays 240 bars. A form that would play longer (a hostile one) is cut there,
// which the notes say, so that no input makes a tune, and the memory it
// takes, grow beyond a small multiple of the input.
constexpr std::size_t most_plays_per_written_bar = 16;
constexpr std::size_t most_bars_added = 10000;

inline std::size_t most_played_bars(std::size_t written_bars) {
  return std::min(most_plays_per_written_bar * written_bars, written_bars + most_bars_added);
}

inline std::string form_cut_note(std::size_t written_bars) {
  return "form cut at " + std::to_string(most_played_bars(written_bars)) + " bars, the most a tune may grow to";
}

// "1 bar", "3 bars": a count with its noun, for the notes.
inline std::string counted(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace sorvo::import
