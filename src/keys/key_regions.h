// The key stage: the chart's elements cut into key regions.
#pragma once

#include <span>
#include <vector>

#include "keys/key_region.h"

namespace sorvo::keys {

// The least-cost division into key regions, then the merges of lead-ins and
// short excursions; the regions' elements, joined, give back the elements.
std::vector<KeyRegion> find_key_regions(std::vector<AnalysisElement> elements);

}  // namespace sorvo::keys
