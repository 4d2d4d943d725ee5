// A chord reduced to its root and kind, keeping the full chord beside it.
#pragma once

#include <cstdint>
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
  std::string_view kind() const { return chord_kind::kind_at(kind_); }  // a kind name or "??"
  std::size_t kind_index() const { return kind_; }                    // see chord_kind::index_of
  const Chord& original() const { return original_; }
  std::string to_string() const;  // root then kind: "C7", "DbMaj", "F??"

  // By root, then kind text byte by byte.
  static int compare(const SimplifiedChord& a, const SimplifiedChord& b);

 private:
  SimplifiedChord(Note root, std::string_view kind, Chord original);
  Note root_;
  // The kind's place among the kind names, or their count for "??": a
  // chart's every chord holds one, so it takes a byte.
  std::uint8_t kind_;
  Chord original_;
};

}  // namespace sorvo
