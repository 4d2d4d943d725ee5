#include "driver/analysis.h"

#include "keys/key_regions.h"
#include "structure/grouping.h"

namespace sorvo::driver {
std::vector<AnnotatedRegion> analyse(const Chart& chart) {
  const std::vector<AnalysisElement> elements = structure::group_progressions(chart.bars.chords());
  const std::vector<KeyRegion> regions = keys::find_key_regions(elements);
  return annotation::annotate(regions);
}

}  // namespace sorvo::driver
