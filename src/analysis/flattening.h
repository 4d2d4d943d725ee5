// The labelled element trees of a chart's key regions laid out flat, as the
// analysed chart holds them.
#pragma once

#include <vector>

#include "analysis/analysed_chart.h"
#include "annotation/annotate.h"

namespace sorvo::analysis {

// The chords of the regions in time order, with their arrows pointing to
// chords by index; their groups, outer before inner; and a key area per
// region. Only these parts of the analysed chart are filled in. Each element
// is let go once it is laid out.
AnalysedChart flattened(std::vector<AnnotatedRegion> labelled);

}  // namespace sorvo::analysis
