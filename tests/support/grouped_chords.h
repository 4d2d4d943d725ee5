// Test helpers: chords written as (symbol, beats) pairs, merged or grouped
// with a symbol cache of their own.
#pragma once

#include <vector>

#include "structure/grouping.h"

namespace sorvo::testing {

inline std::vector<AnalysisElement> merged(const std::vector<ChordBeats>& chords) {
  ChordSymbolCache symbols;
  return structure::merged_chords(chords, symbols);
}

inline std::vector<AnalysisElement> grouped(const std::vector<ChordBeats>& chords) {
  ChordSymbolCache symbols;
  return structure::group_progressions(chords, symbols);
}

}  // namespace sorvo::testing
