#include "driver/analysis.h"

#include "keys/key_regions.h"
#include "structure/grouping.h"

namespace sorvo::driver {
namespace {

// The regions hold the only handles on the grouped elements, so that
// labelling them can let each one go.
std::vector<KeyRegion> key_regions_of(const Chart& chart) {
  const std::vector<AnalysisElement> elements = structure::group_progressions(chart.bars.chords());
  return keys::find_key_regions(elements);
}

}  // namespace

std::vector<AnnotatedRegion> analyse(const Chart& chart) {
  return annotation::annotate(key_regions_of(chart));
}

}  // namespace sorvo::driver
