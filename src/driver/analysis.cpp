#include "driver/analysis.h"

#include "keys/key_regions.h"
#include "structure/grouping.h"

namespace sorvo::driver {

// Each stage takes over what the one before made, so that it is let go as
// soon as it has been read.
std::vector<AnnotatedRegion> analyse(const Chart& chart) {
  std::vector<AnalysisElement> elements = structure::group_progressions(chart.bars.chords());
  std::vector<KeyRegion> regions = keys::find_key_regions(std::move(elements));
  return annotation::annotate(std::move(regions));
}

}  // namespace sorvo::driver
