// The functional class of an element in a candidate key, and what each class
// costs when a stretch of elements is read in that key.
#pragma once

#include <vector>

namespace sorvo::segment {

// The functional class of an element in a key, best fit first.
enum class ChordClass {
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

}  // namespace sorvo::segment
