// The least-cost division of a chart's elements into key regions, before
// short excursions and lead-ins are merged back.
#pragma once

#include <span>
#include <vector>

#include "keys/key_region.h"

namespace sorvo::keys {

// Every element is classified in each candidate key; the division whose
// regions cost least in total wins (see least_cost_partition.h for the
// costs and the ties). The regions take the elements over.
std::vector<KeyRegion> divide_into_key_regions(std::vector<AnalysisElement> elements);

// The key of a lone element that no candidate admits: the root of its last
// chord, minor when that chord is of a minor kind.
Key fallback_key(const AnalysisElement& element);

}  // namespace sorvo::keys
