// The colour a key's name is printed in: the ink the roadmap page gives the
// key, so that a key looks the same on the page and in the score. Hues
// follow the circle of fifths, neighbouring keys neighbouring hues; a minor
// key shares its relative major's hue, darker.
#pragma once

#include <string>

#include "theory/key.h"

namespace sorvo::score {

// "#RRGGBB".
std::string key_colour(const Key& key);

}  // namespace sorvo::score
