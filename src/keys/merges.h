// The merges that follow the least-cost division: a lead-in before the key
// it leads to, and a short excursion inside a key, join the key around them.
#pragma once

#include <span>
#include <vector>

#include "keys/chord_class.h"
#include "keys/key_region.h"
#include "theory/rational.h"
#include "theory/roman.h"

namespace sorvo::keys {

// A key named by its degree above another key's tonic, with its mode: Dm
// against C is IIm.
struct RelativeKey {
  Roman degree;
  bool is_minor;
};

// Throws "<a> - <b> results in invalid interval" when the tonics are too far
// apart in spelling.
RelativeKey relative_key(const Key& key, const Key& home);
// Same mode and same pitch class of the degree: #IV and bV match.
bool same_relative_key(const RelativeKey& a, const RelativeKey& b);

// Beats of the element, a turnaround counting with the mean of its chords.
Rational weighted_duration(const AnalysisElement& element);
// The Tonic elements last less than half of the whole, given each element's
// class in the key.
bool tonic_is_brief(std::span<const AnalysisElement> elements, std::span<const ChordClass> classes);

// The two prefix merges look at the head of the list only, once each; the
// scanning merges test every position, and again after each merge.
std::vector<KeyRegion> merge_IV_IVm_I_prefix(std::vector<KeyRegion> regions);
std::vector<KeyRegion> merge_x_I_prefix(std::vector<KeyRegion> regions);
std::vector<KeyRegion> merge_I_IV_IVm_I(std::vector<KeyRegion> regions);
std::vector<KeyRegion> merge_I_x_I(std::vector<KeyRegion> regions);
// The four merges, in the order above.
std::vector<KeyRegion> merge_regions(std::vector<KeyRegion> regions);

}  // namespace sorvo::keys
