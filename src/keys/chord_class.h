// The functional class of an element in a candidate key, and what each class
// costs when a stretch of elements is read in that key.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace sorvo::keys {

// The functional class of an element in a key, best fit first.
enum class ChordClass : std::uint8_t {
  Tonic,
  Diatonic,
  Dominant,
  SecondaryDominant,
  SubstituteDominant,
  Diminished,
  Borrowed,
  Unclassified,
};
using ClassArray = std::vector<ChordClass>;

// -10 for Tonic up to +infinity for Unclassified.
constexpr double cost(ChordClass chord_class) {
  switch (chord_class) {
    case ChordClass::Tonic: return -10.0;
    case ChordClass::Diatonic: return -4.0;
    case ChordClass::Dominant: return -3.0;
    case ChordClass::SecondaryDominant: return -2.0;
    case ChordClass::SubstituteDominant: return -1.0;
    case ChordClass::Diminished: return 0.0;
    case ChordClass::Borrowed: return 0.0;
    case ChordClass::Unclassified: break;
  }
  return std::numeric_limits<double>::infinity();
}

// Added to a stretch's cost for each Dominant -> Tonic step inside it.
inline constexpr double resolution_bonus = -1'000'000.0;
// Paid for each region after the first.
inline constexpr double region_penalty = 1000.0;
// The cost of a lone element that no candidate key admits, in its own key.
inline constexpr double lone_element_cost = 1'000'000'000.0;

}  // namespace sorvo::keys
