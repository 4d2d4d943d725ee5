/*
 * Divides the elements into least-cost key regions, then merges lead-ins and short excursions into
 * the keys around them.
 */
#include "keys/key_regions.h"

#include "keys/merges.h"
#include "keys/partition.h"

namespace sorvo::keys {

std::vector<KeyRegion> find_key_regions(std::vector<AnalysisElement> elements) {
  std::vector<KeyRegion> divided = divide_into_key_regions(std::move(elements));
  return merge_regions(std::move(divided));
}

}  // namespace sorvo::keys
