// A tune's analysis written into a lead sheet, as a MusicXML 4.0
// score-partwise document that notation programs open: one part of slashes,
// a beat each, bar for bar as the chart; every chord a chord symbol on its
// beat with its label printed under it; each key region's key named where it
// starts, in the key's colour; II-V brackets and the other progression
// patterns marked under their chords; section letters as rehearsal marks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/analysed_chart.h"

namespace sorvo::score {

// What the score's heading says besides the chart.
struct Heading {
  std::string title;
  std::optional<std::string> composer;
  std::optional<std::int64_t> tempo;  // beats a minute, when the source gives it
};

// The document's text, in UTF-8: texts in other bytes are read as Latin-1,
// and characters XML cannot hold are replaced.
std::string lead_sheet(const Heading& heading, const AnalysedChart& chart);

}  // namespace sorvo::score
