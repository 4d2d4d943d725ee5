// A chord reduced to its root and kind, keeping the full chord beside it.
#pragma once

#include <string>
#include <string_view>

#include "chords/chord.h"
#include "theory/note.h"

namespace sorvo {

class SimplifiedChord {
 public:
  static SimplifiedChord of_chord(const Chord& chord);
  // Fails as Chord::of_string does.
  static SimplifiedChord of_symbol(std::string_view text);

  const Note& root() const { return root_; }
  std::string_view kind() const { return kind_; }  // a kind name or "??"
  const Chord& original() const { return original_; }
  std::string to_string() const;  // root then kind: "C7", "DbMaj", "F??"

  // By root, then kind text byte by byte.
  static int compare(const SimplifiedChord& a, const SimplifiedChord& b);

 private:
  SimplifiedChord(Note root, std::string_view kind, Chord original);
  Note root_;
  std::string_view kind_;
  Chord original_;
};

}  // namespace sorvo
