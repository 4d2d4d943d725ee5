#include "keys/key_regions.h"

#include "keys/merges.h"
#include "keys/partition.h"

namespace sorvo::keys {

std::vector<KeyRegion> find_key_regions(std::span<const AnalysisElement> elements) {
  return merge_regions(divide_into_key_regions(elements));
}

}  // namespace sorvo::keys
