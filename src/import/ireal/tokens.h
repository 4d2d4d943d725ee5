// The tokens of an iReal chart in plain form: cells, bar lines and the marks
// that shape the form.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "import/tune.h"

namespace sorvo::import::ireal {

// A chord as written: root "C", "Bb" or "W" (the invisible root that keeps
// the chord before it), the quality in iReal spelling and the bass.
struct ChordCell {
  std::string root;
  std::string quality;
  std::string bass;
  std::string text;  // the chord's own text, between stars after the root ("-^" of C*-^*)
  bool has_alternate = false;  // a chord in parentheses was written above it
  bool small = false;          // printed small (after s, until l): it lasts one beat
};
struct EmptyCell {};    // a blank
struct NoChordCell {};  // n
struct SlashCell {};    // p: the chord before it goes on
struct BarLine {
  char kind;  // '|', '[', ']', '{', '}' or 'Z'
};
struct TimeSignature {
  Meter meter;
};
struct Ending {
  int number;  // N1, N2, N3
};
struct SectionMark {
  std::string label;  // A, B, C, D, i (intro), V (verse)
};
struct Segno {};
struct CodaSign {};
struct EndMark {};  // U
struct Comment {
  std::string text;  // between < and >
};
struct BarRepeat {
  int bars;  // x repeats one bar, r two
};
struct Unreadable {
  std::string text;  // characters that are no token
};

using Token = std::variant<ChordCell, EmptyCell, NoChordCell, SlashCell, BarLine, TimeSignature, Ending, SectionMark,
                           Segno, CodaSign, EndMark, Comment, BarRepeat, Unreadable>;

// Hands each token of the music to take, in order, one at a time (a chart's
// tokens are never all held at once). Fermatas (f) and spacing (Y, ",", line
// breaks) shape only the page and give no token; small and large print (s,
// l) mark the chords after them.
void read_tokens(std::string_view music, const std::function<void(Token&&)>& take);

}  // namespace sorvo::import::ireal
