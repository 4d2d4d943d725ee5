// A chord reduced to its root and kind, keeping the full chord beside it.
#pragma once

#include <string>
#include <string_view>

#include "chords/chord.h"
#include "theory/note.h"

namespace sorvo {

class Simplchord {
 public:
  static Simplchord of_chord(const Chord& chord);
  // Fails as Chord::of_string does.
  static Simplchord of_chord_name(std::string_view text);

  const Note& root() const { return root_; }
  std::string_view kind() const { return kind_; }  // a kind name or "??"
  const Chord& orig() const { return orig_; }
  std::string to_string() const;  // root then kind: "C7", "DbMaj", "F??"

  // By root, then kind text byte by byte.
  static int compare(const Simplchord& a, const Simplchord& b);

 private:
  Simplchord(Note root, std::string_view kind, Chord orig);
  Note root_;
  std::string_view kind_;
  Chord orig_;
};

}  // namespace sorvo
