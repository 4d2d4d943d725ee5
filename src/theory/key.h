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
  friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace sorvo
