/*
 * Builds a SimplifiedChord by classifying a chord's interval list with chord_kind::of_intervals,
 * which may give no kind, and keeps a copy of the chord beside it. Printing and ordering both go
 * through chord_kind::name, so a chord of no kind compares by the text it prints as.
 */
#include "chords/simplified_chord.h"

#include "chords/chord_kind.h"
#include "theory/utils.h"

namespace sorvo {

SimplifiedChord::SimplifiedChord(Note root, std::optional<ChordKind> kind, Chord original)
    : root_(root), kind_(kind), original_(std::move(original)) {}

SimplifiedChord SimplifiedChord::of_chord(const Chord& chord) {
  return SimplifiedChord(chord.root(), chord_kind::of_intervals(chord.intervals()), chord);
}

SimplifiedChord SimplifiedChord::of_symbol(std::string_view text) { return of_chord(Chord::of_string(text)); }

std::string SimplifiedChord::to_string() const {
  std::string text = root_.to_string();
  text += chord_kind::name(kind_);
  return text;
}

int SimplifiedChord::compare(const SimplifiedChord& a, const SimplifiedChord& b) {
  if (a.root_ != b.root_) return utils::sign(a.root_ <=> b.root_);
  return utils::sign(chord_kind::name(a.kind_) <=> chord_kind::name(b.kind_));
}

}  // namespace sorvo
