// A tune written as a chart file the analyser reads.
//
// The analyser knows two bar lengths: three beats under "Meter: 3/4" and four
// under anything else. Meters of three beats (3/4, 3/8, 9/8, 3/2) are written
// as 3/4 and all others as 4/4; each source bar stays one bar, and its chords
// share the written bar in the proportions of their source lengths. A 12/8 bar
// of four dotted beats, a 2/2 bar of two halves, keep their chords exactly;
// 2/4, 6/8, 5/4 or 7/4 bars are stretched or squeezed to four beats, which the
// notes say.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/tune.h"

namespace sorvo::import {

struct WrittenChart {
  std::string text;
  // Meters written as another, bars whose chords had to be rounded to whole
  // beats or thinned out: for the report.
  std::vector<std::string> notes;
};

WrittenChart write_chart(const Tune& tune);

// The meter a source meter is written as: "3/4" for meters of three beats,
// "4/4" for all others.
std::string_view written_meter(Meter meter);

}  // namespace sorvo::import
