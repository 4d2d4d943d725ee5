// The analysis of one tune as the page's script reads it: a compact JSON
// object holding the chords as written and as analysed, the key regions and
// the groups, with indices between them. The page draws from this alone.
#pragma once

#include <string>
#include <string_view>

#include "analysis/analysed_chart.h"

namespace sorvo::view {

// The tune's data, limited to what the text output shows: the chords that
// start before the unfinished last 4-beat bar, and the regions, groups and
// arrows among them. Safe to place inside a <script> element.
std::string tune_data(const AnalysedChart& chart);

// A JSON string literal that can stand inside a <script> element: "<" is
// written as \u003c, so no text can close the element.
std::string script_safe_string(std::string_view text);

}  // namespace sorvo::view
