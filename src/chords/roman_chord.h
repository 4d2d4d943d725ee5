// A roman numeral with a chord kind, such as IIm7, V7 or bVIIm7b5: the unit
// in which chords are classified against keys and labelled.
#pragma once

#include <string>
#include <string_view>

#include "theory/roman.h"

namespace sorvo {

class RomanChord {
 public:
  // Throws Failure "Invalid roman chord: " + text or "Invalid kind: " + kind.
  static RomanChord of_string(std::string_view text);
  // Throws Failure "Invalid kind: " + kind unless kind is one of the eight.
  static RomanChord of_root_kind(Roman root, std::string_view kind);

  const Roman& root() const { return root_; }
  std::string_view kind() const { return kind_; }
  std::string to_string() const;  // "bVII7", "IIm7", "IMaj"

  // By numeral, then kind text byte by byte.
  static int compare(const RomanChord& a, const RomanChord& b);
  friend bool operator==(const RomanChord& a, const RomanChord& b) {
    return a.root_ == b.root_ && a.kind_ == b.kind_;
  }

 private:
  RomanChord(Roman root, std::string_view kind) : root_(root), kind_(kind) {}
  Roman root_;
  std::string_view kind_;  // always one of the static kind names
};

}  // namespace sorvo
