// A roman numeral with a chord kind, such as IIm7, V7 or bVIIm7b5: the unit
// in which chords are classified against keys and labelled.
#pragma once

#include <string>
#include <string_view>

#include <initializer_list>
#include <optional>
#include <vector>

#include "chords/chord_kind.h"
#include "chords/simplified_chord.h"
#include "theory/note.h"
#include "theory/roman.h"

namespace sorvo {

class RomanChord {
 public:
  // Throws Failure "Invalid roman chord: " + text or "Invalid kind: " + the
  // text after the numeral when it names none of the eight kinds.
  static RomanChord of_string(std::string_view text);
  RomanChord(Roman root, ChordKind kind) : root_(root), kind_(kind) {}

  const Roman& root() const { return root_; }
  ChordKind kind() const { return kind_; }
  std::string to_string() const;  // "bVII7", "IIm7", "IMaj"

  // By numeral, then kind name byte by byte.
  static int compare(const RomanChord& a, const RomanChord& b);
  friend bool operator==(const RomanChord& a, const RomanChord& b) {
    return a.root_ == b.root_ && a.kind_ == b.kind_;
  }

 private:
  Roman root_;
  ChordKind kind_;
};

// A list of roman chords written as text, for the constant tables.
std::vector<RomanChord> roman_chords(std::initializer_list<std::string_view> texts);

// The roman chord of a chord in the key with the given tonic: the degree of
// its root as written (in C, Eb is bIII and D# is #II) with its kind. None
// when the root cannot be spelled as a degree of the key or the chord is of
// no kind.
std::optional<RomanChord> roman_reading(const SimplifiedChord& chord, Note tonic);
// The same for a chord given by its root and kind.
std::optional<RomanChord> roman_reading(Note root, ChordKind kind, Note tonic);

}  // namespace sorvo
