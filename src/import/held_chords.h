// Written cells of a bar turned into its chords: a chord sounds until the
// next one, across empty cells, rests and bar lines.
#pragma once

#include <string>
#include <vector>

#include "import/tune.h"

namespace sorvo::import {

// A stretch of a bar: a chord starting, or (empty symbol) the chord before it
// going on for the length.
struct Cell {
  std::string symbol;
  int length = 1;
};

// The chords of a bar; cells before the bar's first chord continue the chord
// sounding before the bar. When none sounds (at the start of a tune) the bar's
// first chord takes their length, so that the others keep theirs; a bar of
// such cells alone has no chord. Equal neighbours are one chord.
std::vector<BarChord> chords_of(const std::vector<Cell>& cells, const std::string& sounding);

}  // namespace sorvo::import
