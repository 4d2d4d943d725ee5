#include "driver/analysis.h"

#include "keys/key_regions.h"
#include "structure/grouping.h"

namespace sorvo::driver {

std::vector<AnalysisElement> grouped_chords(const Chart& chart) {
  return structure::group_progressions(chart.bars.chords());
}

// Each stage takes over what the one before made, so that it is let go as
// soon as it has been read.
std::vector<AnnotatedRegion> analyse(std::vector<AnalysisElement> grouped) {
  std::vector<KeyRegion> regions = keys::find_key_regions(std::move(grouped));
  return annotation::annotate(std::move(regions));
}

std::vector<AnnotatedRegion> analyse(const Chart& chart) { return analyse(grouped_chords(chart)); }

}  // namespace sorvo::driver
