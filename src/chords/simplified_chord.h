// A chord reduced to its root and kind, keeping the full chord beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chords/chord.h"
#include "chords/chord_kind.h"
#include "theory/note.h"

namespace sorvo {

class SimplifiedChord {
 public:
  static SimplifiedChord of_chord(const Chord& chord);
  // Fails as Chord::of_string does.
  static SimplifiedChord of_symbol(std::string_view text);

  const Note& root() const { return root_; }
  std::optional<ChordKind> kind() const { return kind_; }  // none for a type of no kind
  const Chord& original() const { return original_; }
  std::string to_string() const;  // root then kind: "C7", "DbMaj", "F??"

  // By root, then kind name byte by byte ("??" for no kind).
  static int compare(const SimplifiedChord& a, const SimplifiedChord& b);

 private:
  SimplifiedChord(Note root, std::optional<ChordKind> kind, Chord original);
  Note root_;
  std::optional<ChordKind> kind_;
  Chord original_;
};

}  // namespace sorvo
