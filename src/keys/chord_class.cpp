/*
 * Gives each functional class its cost, lower for a better fit, from -10 for Tonic to +infinity
 * for Unclassified.
 */
#include "keys/chord_class.h"

#include <limits>

namespace sorvo::keys {

double cost(ChordClass chord_class) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  switch (chord_class) {
    case ChordClass::Tonic: return -10.0;
    case ChordClass::Diatonic: return -4.0;
    case ChordClass::Dominant: return -3.0;
    case ChordClass::SecondaryDominant: return -2.0;
    case ChordClass::SubstituteDominant: return -1.0;
    case ChordClass::Diminished: return 0.0;
    case ChordClass::Borrowed: return 0.0;
    case ChordClass::Unclassified: return infinity;
  }
  // Reached only for a value outside the listed enumerators, which also costs infinity.
  return infinity;
}

}  // namespace sorvo::keys
