// The analysis of charts: a chart's chords grouped into progression
// patterns, cut into key regions and labelled in their keys, made into one
// analysed-chart value.
#pragma once

#include "analysis/analysed_chart.h"
#include <sorvo/chart.h>
#include "structure/chord_symbol_cache.h"

namespace sorvo::analysis {

// Analyses charts one after another, keeping between them what later charts
// can reuse. An analyser serves one thread at a time; analysers on different
// threads share nothing.
class Analyser {
 public:
  // Fails as the stages do, and with "Chart is shorter than one 4-beat bar"
  // for a chart that does not fill one 4-beat bar.
  // The chart is taken over, so that its bars can go once they are read.
  AnalysedChart analyse(Chart chart);

 private:
  ChordSymbolCache symbols_;
};

}  // namespace sorvo::analysis
