// The analysis of one chart, stage by stage: its chords grouped into
// progression patterns, cut into key regions, and labelled in their keys.
#pragma once

#include <vector>

#include "annotation/annotate.h"
#include "chart/chart.h"

namespace sorvo::driver {

std::vector<AnnotatedRegion> analyse(const Chart& chart);

// The same in two steps, so that a caller done with the chart can let it go
// once its chords are grouped.
std::vector<AnalysisElement> grouped_chords(const Chart& chart);
std::vector<AnnotatedRegion> analyse(std::vector<AnalysisElement> grouped);

}  // namespace sorvo::driver
