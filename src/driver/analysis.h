// The analysis of one chart, stage by stage: its chords grouped into
// progression patterns, cut into key regions, and labelled in their keys.
#pragma once

#include <vector>

#include "annotation/annotate.h"
#include "chart/chart.h"

namespace sorvo::driver {

std::vector<AnnotatedRegion> analyse(const Chart& chart);

}  // namespace sorvo::driver
