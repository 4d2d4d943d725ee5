// A key: a tonic and a mode. Its name is the tonic as written followed by "m"
// for a minor key: C, Bb, F#m, Ebm.
#pragma once

#include <string>

#include "theory/note.h"

namespace sorvo {

struct Key {
  Note tonic;
  bool is_minor = false;

  std::string name() const { return tonic.to_string() + (is_minor ? "m" : ""); }
  // The place of the key's signature on the circle of fifths, in sharps
  // (flats below zero): C and Am 0, G and Em 1, F and Dm -1, Fb -8.
  int fifths() const {
    static constexpr int letter_fifths[] = {0, 2, 4, -1, 1, 3, 5};  // C D E F G A B
    return letter_fifths[tonic.n()] + 7 * tonic.alt() - (is_minor ? 3 : 0);
  }
  friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace sorvo
