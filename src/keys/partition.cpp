/*
 * Builds the first key regions of a chart. Every element is classified in all candidate keys, and
 * least_cost_partition picks where each region starts and which candidate it takes. Each region
 * then moves its slice of the elements out of the input. A lone element that no candidate admits
 * gets a key read from its own last chord.
 */
#include "keys/partition.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "keys/classification.h"
#include "keys/least_cost_partition.h"

namespace sorvo::keys {
namespace {

// Chords of these kinds make a fallback key minor.
constexpr std::array<ChordKind, 5> minor_kinds = {ChordKind::MinorSixth, ChordKind::MinorSeventh,
                                                  ChordKind::MinorMajorSeventh, ChordKind::Minor,
                                                  ChordKind::HalfDiminished};

// Built once, with one mode per candidate in candidate order, so mode c always pairs with
// candidate c of the class table.
const std::vector<Mode>& candidate_modes() {
  static const std::vector<Mode> modes = [] {
    std::vector<Mode> all;
    for (const Key& key : candidate_keys()) all.push_back(key.is_minor ? Mode::Minor : Mode::Major);
    return all;
  }();
  return modes;
}

}  // namespace

Key fallback_key(const AnalysisElement& element) {
  const SimplifiedChord& chord = last_chord(element).simplified;
  return Key{chord.root(), std::ranges::find(minor_kinds, chord.kind()) != minor_kinds.end()};
}

std::vector<KeyRegion> divide_into_key_regions(std::vector<AnalysisElement> elements) {
  const std::vector<Key>& keys = candidate_keys();
  const auto division = least_cost_partition(candidate_modes(), classify_in_candidates(elements));
  std::vector<KeyRegion> regions;
  regions.reserve(division.size());
  for (std::size_t r = 0; r < division.size(); ++r) {
    const std::size_t first = division[r].first;
    // A region runs up to the next region's first element, and the last one runs to the end of the
    // chart.
    const std::size_t end = r + 1 < division.size() ? division[r + 1].first : elements.size();
    const Key key = division[r].candidate ? keys[*division[r].candidate] : fallback_key(elements[first]);
    // The elements are moved, not copied, so the input is left holding moved-from values; the
    // starts rise, so no slice is taken twice.
    regions.push_back({key, std::vector<AnalysisElement>(std::make_move_iterator(elements.begin() + first),
                                                         std::make_move_iterator(elements.begin() + end))});
  }
  return regions;
}

}  // namespace sorvo::keys
