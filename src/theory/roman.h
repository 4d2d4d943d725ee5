// Roman numerals: a scale degree I..VII with an alteration, such as bIII or
// #IV, stored as the note the degree would be in the key of C.
#pragma once

#include <compare>
#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

#include <sorvo/reading.h>

#include "theory/interval.h"
#include "theory/note.h"

namespace sorvo {

class Roman {
 public:
  // Parses an optional accidental followed by I..VII. Throws Failure
  // "Invalid roman: " + text.
  static Roman of_string(std::string_view text);
  // The numeral of a simple interval (1 -> I, b3 -> bIII). Throws Failure
  // "Invalid i: " + i for a compound interval.
  static Roman of_interval(Interval interval);
  // Each numeral's place among the 35 (seven degrees, five alterations), in
  // order: bbI is 0, ##VII is 34; and the numeral at a place.
  static constexpr int count = Note::count;
  int index() const { return note_.index(); }
  static Roman at(int index) { return Roman(Note::at(index)); }
  // The same numeral as a degree and its alteration, and back.
  Numeral to_numeral() const {
    return Numeral{static_cast<std::int8_t>(note_.n() + 1), static_cast<std::int8_t>(note_.alt())};
  }
  static Roman of_numeral(Numeral numeral) { return Roman(Note::of_n_alt(numeral.degree - 1, numeral.alteration)); }
  // Length of the longest numeral I..VII that text begins with, 0 if none:
  // "IVm7" gives 2, "IIIm" gives 3.
  static std::size_t numeral_length(std::string_view text);

  const Note& note() const { return note_; }
  Interval to_interval() const;
  std::string to_string() const;  // "bVII", "#IV", "I"
  // Same pitch class: #IV and bV are equivalent.
  bool equiv(Roman other) const { return note_.semi() == other.note_.semi(); }
  // The interval from b up to this numeral (V - I is 5).
  Interval sub_roman(Roman b) const { return note_.sub_note(b.note_); }

  // Ordered by degree, then alteration: bI < I < #I < bII.
  friend bool operator==(Roman, Roman) = default;
  friend std::strong_ordering operator<=>(Roman, Roman) = default;

 private:
  explicit Roman(Note note) : note_(note) {}
  Note note_;
};

}  // namespace sorvo
