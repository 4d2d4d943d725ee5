// The functional class of an element in a candidate key, and what each class
// costs when a stretch of elements is read in that key.
#pragma once

#include <cstdint>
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
double cost(ChordClass chord_class);

// Added to a stretch's cost for each Dominant -> Tonic step inside it.
inline constexpr double resolution_bonus = -1'000'000.0;
// Paid for each region after the first.
inline constexpr double region_penalty = 1000.0;
// The cost of a lone element that no candidate key admits, in its own key.
inline constexpr double lone_element_cost = 1'000'000'000.0;

}  // namespace sorvo::keys
