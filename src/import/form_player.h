// The order in which a musician plays the bars of a score: repeats (nested,
// with a number of times), numbered endings, D.C. and D.S. with a coda or a
// Fine, worked out from the marks written on each bar.
#pragma once

#include <cstddef>
#include <vector>

namespace sorvo::import {

enum class Jump { none, da_capo, dal_segno };

// The marks of one written bar.
struct FormMarks {
  bool repeat_start = false;    // a forward repeat sign before the bar
  int repeat_end = 0;           // a backward repeat sign after it: times the passage is played in all
  bool ending_start = false;    // the bar opens a numbered ending
  std::vector<int> ending;      // the passes of the ending the bar belongs to (empty: none)
  bool segno = false;
  bool coda = false;            // a coda starts with this bar
  bool to_coda = false;         // after the jump back, go on at the next coda after this bar
  bool fine = false;            // after the jump back, the piece ends with this bar
  Jump jump = Jump::none;       // after this bar, back to the start or to the segno
};

struct PlayOrder {
  std::vector<std::size_t> bars;  // indices of the written bars, in playing order
  bool cut_short = false;         // the form loops beyond any sensible length
};

// Repeats are played as written until a D.C. or D.S.; after it, as is common
// practice, no repeat is taken again and endings give their last pass. A
// backward repeat without a forward one goes back to the bar after the last
// repeat or set of endings, or to the start. A repeat closed inside an ending
// is played as many times as its endings have passes. Playing stops at the
// most bars a tune may grow to (tune.h).
PlayOrder play(const std::vector<FormMarks>& bars);

}  // namespace sorvo::import
