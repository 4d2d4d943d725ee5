// The least-cost division of a chart's elements into key regions.
//
// Every stretch of elements costs, in a candidate key that admits it, the sum
// of its elements' class costs plus a bonus of minus one million for every
// Dominant -> Tonic step inside it. A key admits a stretch that holds a Tonic
// and no Unclassified element; a major key also demands the borrowed-chord
// rule: neither end is Borrowed, and every run of non-borrowed elements in
// the stretch holds a Tonic or Diatonic element. A lone element that no key
// admits costs one thousand million in a fallback key named after it. A
// division costs the sum of its regions' costs plus 1000 per cut, and the
// cheapest division wins.
//
// Ties, decided as follows:
//   - between divisions of equal cost, the one whose last region starts
//     earliest wins, and the same rule decides within the part before it;
//   - between keys of equal cost for one region, the earlier candidate wins;
//   - the fallback key of a lone element is only ever used when no candidate
//     admits that element alone.
//
// Time grows linearly with the number of classes the table lists, memory
// with the number of elements (the best total and last region so far at
// each), whatever the chart's shape.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "keys/class_table.h"

namespace sorvo::keys {

// Only a major key applies the borrowed-chord rule.
enum class Mode { Major, Minor };

// One region of the least-cost division.
struct DivisionRegion {
  std::size_t first;  // index of the region's first element
  // Index of the region's key among the candidates; empty for a lone element
  // that no candidate admits, whose key the caller derives from the element.
  std::optional<std::size_t> candidate;
  // Least cost of the elements from the chart's first through this region's
  // last, that is, of the division so far.
  double total;
};

// The regions of the cheapest division, in chart order; a region ends where
// the next one begins, the last at the end of the chart. The candidates come
// in tie order, one mode each (throws std::invalid_argument when the table
// has another number of candidates).
std::vector<DivisionRegion> least_cost_partition(std::span<const Mode> modes, const ClassTable& classes);

}  // namespace sorvo::keys
