// Spelled intervals above a root: a degree from 1 to 13 and an alteration,
// such as 3, b7 or #11. Spelling matters (#4 and b5 differ); equiv compares
// by semitones within the octave.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

#include "theory/constants.h"
#include "theory/errors.h"
#include "theory/utils.h"

namespace sorvo {

class Interval {
 public:
  // Parses an optional accidental followed by a degree 1..13, e.g. "b7", or
  // gives the failure "Invalid interval: " + text.
  static Outcome<Interval> read(std::string_view text);
  // The same, throwing the failure.
  static Interval of_string(std::string_view text);
  // Throws Failure "Invalid i: " + i (checked first) or "Invalid alt: " + alt.
  static Interval of_i_alt(int i, int alt);

  int i() const { return i_; }      // degree index 0..12 (degree minus 1)
  int alt() const { return alt_; }  // -2..2
  std::string to_string() const;    // accidental then degree: "b7", "#11"
  // Size in semitones, folded into 0..11.
  int semi() const { return utils::mod(constants::semitones[i_] + alt_, 12); }
  bool equiv(Interval other) const { return semi() == other.semi(); }
  std::size_t hash() const;

  // The two steps by which chords resolve: down a fifth, or down a semitone
  // (a tritone substitute). Compared with equiv, so b2 also matches #1.
  static Interval minor_second() { return Interval(1, -1); }
  static Interval perfect_fifth() { return Interval(4, 0); }

  // Ordered by degree, then alteration: bb3 < b3 < 3 < #3 < bb4.
  friend bool operator==(Interval, Interval) = default;
  friend std::strong_ordering operator<=>(Interval, Interval) = default;

 private:
  Interval(int i, int alt) : i_(i), alt_(alt) {}
  int i_;
  int alt_;
};

}  // namespace sorvo
