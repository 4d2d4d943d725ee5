#include "driver/analysis.h"

#include "keys/key_regions.h"
#include "structure/grouping.h"

namespace sorvo::driver {
std::vector<AnnotatedRegion> analyse(const Chart& chart) {
  return annotation::annotate(keys::find_key_regions(structure::group_progressions(chart.bars.chords())));
}

}  // namespace sorvo::driver
