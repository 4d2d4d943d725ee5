// Spelled pitch classes: a letter and an alteration, with no octave, such as
// C, Bb or F##. C# and Db are different notes; semi gives the pitch class.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "theory/constants.h"
#include "theory/interval.h"
#include "theory/utils.h"

namespace sorvo {

class Note {
 public:
  // Parses a capital letter A..G with an optional "#", "##", "b" or "bb".
  // Throws Failure "Invalid note: " + text.
  static Note of_string(std::string_view text);
  // The note the text names, or nothing when it does not match the grammar
  // of of_string (for parsers that report their own message).
  static std::optional<Note> match(std::string_view text);
  // Throws Failure "Invalid n: " + n (checked first) or "Invalid alt: " + alt.
  static Note of_n_alt(int n, int alt);

  int n() const { return n_; }      // letter index 0..6 (C..B)
  int alt() const { return alt_; }  // -2..2
  std::string to_string() const;    // "Bb", "F#", "C"
  // Pitch class 0..11, C is 0.
  int semi() const { return utils::mod(constants::semitones[n_] + alt_, 12); }
  // Each spellable note's place among the 35, in order: Cbb is 0, B## is 34;
  // and the note at a place.
  static constexpr int count = 35;
  int index() const { return n_ * 5 + alt_ + 2; }
  static Note at(int index) { return of_n_alt(index / 5, index % 5 - 2); }

  // The note the interval lies above this one. Throws Failure
  // "<note> + <interval> results in invalid note"; the try_ form gives that
  // failure instead.
  Note add_interval(Interval interval) const;
  Outcome<Note> try_add_interval(Interval interval) const;
  // The note the interval lies below this one. Throws Failure
  // "<note> - <interval> results in invalid note"; the try_ form gives
  // nothing instead, for a note that would need more than two accidentals.
  Note sub_interval(Interval interval) const;
  std::optional<Note> try_sub_interval(Interval interval) const;
  // The simple interval from b up to this note (this - b). Throws Failure
  // "<this> - <b> results in invalid interval"; the try_ form gives nothing
  // instead, for an interval that would need more than two accidentals.
  Interval sub_note(Note b) const {
    if (auto interval = try_sub_note(b)) return *interval;
    invalid_interval(b);
  }
  std::optional<Interval> try_sub_note(Note b) const { return intervals_between()[index() * count + b.index()]; }

  // Ordered by letter, then alteration: Cbb < Cb < C < ... < B##.
  friend bool operator==(Note, Note) = default;
  friend std::strong_ordering operator<=>(Note, Note) = default;

 private:
  using IntervalTable = std::array<std::optional<Interval>, count * count>;
  // The interval between every two notes, worked out once: chords are
  // compared root to root at every step of the analysis.
  static const IntervalTable& intervals_between() {
    static const IntervalTable table = interval_table();
    return table;
  }
  static IntervalTable interval_table();
  [[noreturn]] void invalid_interval(Note b) const;

  Note(int n, int alt) : n_(static_cast<std::int8_t>(n)), alt_(static_cast<std::int8_t>(alt)) {}
  // A note is held in every chord of a chart: two bytes keep a long chart small.
  std::int8_t n_;
  std::int8_t alt_;
};

}  // namespace sorvo
