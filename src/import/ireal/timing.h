// The chords of an iReal bar timed as the app plays them, by their cells.
//
// Each chord lasts one beat plus the empty cells after it in its bar; empty
// cells before the bar's first chord do not count, and a chord printed small
// lasts one beat whatever follows it. Beats the bar still has free are handed
// out one at a time from its first chord on; beats too many are taken back
// one at a time from the first chord that lasts more than one, then the next
// such chord, and so on round the bar.
#pragma once

#include <string>
#include <vector>

#include "import/held_chords.h"

namespace sorvo::import {

// A cell of a bar as written: a chord starts in it, or it is empty (a blank
// or a slash).
struct WrittenCell {
  bool starts_chord = false;
  // The chord's symbol; empty for a cell that starts no new harmony (a
  // no-chord mark, a symbol that cannot be written): the chord before it
  // goes on.
  std::string symbol;
  bool small = false;
};

// One cell per chord with its length in beats, adding up to the bar's beats
// unless the bar has more chords than beats (then each lasts one). A bar
// without a chord is one empty cell lasting the whole bar: the chord before it
// goes on.
std::vector<Cell> timed_cells(const std::vector<WrittenCell>& cells, int beats);

}  // namespace sorvo::import
