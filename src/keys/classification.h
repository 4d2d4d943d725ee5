// Classification of elements against keys: the 24 candidate keys, and the
// functional class of an element in a key, read from its representative
// chord (the first chord of a turnaround, the last chord of anything else).
#pragma once

#include <span>
#include <vector>

#include "keys/chord_class.h"
#include "keys/class_table.h"
#include "structure/chord_sequence.h"
#include "theory/key.h"

namespace sorvo::keys {


// The candidates, in tie order: twelve majors then twelve minors, one
// spelling per pitch class and mode (F sharp major is always Gb).
const std::vector<Key>& candidate_keys();

// The class of the element in the key: the first of the key's tests that its
// representative chord passes, in the order Tonic, Diatonic, Dominant,
// SecondaryDominant, SubstituteDominant, Diminished, Borrowed (major keys
// only); Unclassified when it passes none or has no roman reading.
ChordClass classify(const AnalysisElement& element, const Key& key);
ClassArray classify_all(std::span<const AnalysisElement> elements, const Key& key);
// The classes of the elements in each candidate key, in candidate order.
ClassTable classify_in_candidates(std::span<const AnalysisElement> elements);
// No element is Unclassified in the key (true for no elements).
bool fits_key(std::span<const AnalysisElement> elements, const Key& key);

}  // namespace sorvo::keys
