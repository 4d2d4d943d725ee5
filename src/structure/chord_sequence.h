// The chart's chords as a timed sequence: each chord starts where the one
// before it ends, and equal neighbours become one chord.
#pragma once

#include <span>
#include <vector>

#include <sorvo/chart.h>
#include "chords/simplified_chord.h"
#include "structure/chord_symbol_cache.h"
#include "structure/element.h"
#include "theory/rational.h"

namespace sorvo {

struct TimedChord {
  Rational start;               // in beats from the first chord
  Rational duration;            // in beats
  SimplifiedChord simplified;  // root and kind, with the parsed symbol
  std::uint32_t written = 0;    // the first of the chart's chords it stands for
};

using AnalysisElement = Element<TimedChord>;
using Timed = element::Tree<TimedChord>;

namespace structure {

// The chart's chords as plain chord elements, each starting where the one
// before ends, with every run of equal neighbours (same root and chord type)
// merged into one chord lasting the whole run. The symbols are read through
// the cache; fails as a symbol's parsing does.
std::vector<AnalysisElement> merged_chords(std::span<const ChordBeats> chords, ChordSymbolCache& symbols);

}  // namespace structure
}  // namespace sorvo
