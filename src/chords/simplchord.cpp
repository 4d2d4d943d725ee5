/*
 * Builds a Simplchord from a full chord, deriving its kind text from the chord's type through
 * chordkind::of_chordtype and keeping a copy of the chord. Ordering compares roots first and the
 * kind text only on a tie.
 */
#include "chords/simplchord.h"

#include "chords/chordkind.h"
#include "theory/utils.h"

namespace sorvo {

Simplchord::Simplchord(Note root, std::string_view kind, Chord orig)
    : root_(root), kind_(kind), orig_(std::move(orig)) {}

Simplchord Simplchord::of_chord(const Chord& chord) {
  return Simplchord(chord.root(), chordkind::of_chordtype(chord.chordtype()), chord);
}

Simplchord Simplchord::of_chord_name(std::string_view text) { return of_chord(Chord::of_string(text)); }

std::string Simplchord::to_string() const { return root_.to_string() + std::string(kind_); }

int Simplchord::compare(const Simplchord& a, const Simplchord& b) {
  if (a.root_ != b.root_) return utils::sign(a.root_ <=> b.root_);
  return utils::sign(a.kind_ <=> b.kind_);
}

}  // namespace sorvo
