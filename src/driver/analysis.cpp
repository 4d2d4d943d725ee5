#include "driver/analysis.h"

#include "keys/key_regions.h"
#include "structure/grouping.h"

namespace sorvo::driver {
namespace {

// The chart's bars, one after another, as one sequence of chords.
std::vector<ChordBeats> chords_of(const Chart& chart) {
  std::vector<ChordBeats> chords;
  for (const Bar& bar : chart.bars) chords.insert(chords.end(), bar.begin(), bar.end());
  return chords;
}

}  // namespace

std::vector<AnnotatedRegion> analyse(const Chart& chart) {
  const std::vector<AnalysisElement> elements = structure::group_progressions(chords_of(chart));
  const std::vector<KeyRegion> regions = keys::find_key_regions(elements);
  return annotation::annotate(regions);
}

}  // namespace sorvo::driver
