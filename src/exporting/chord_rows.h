// The analysis of a chart as one row per chord token of the chart, in chart
// order: where the chord stands in the chart and what the analysis made of
// it.
//
// The analysis joins neighbouring equal chords (C | C/E) into one chord, so
// several rows can belong to one analysed chord. Each row takes the key,
// region and groups of the analysed chord sounding at its onset; the label
// and the arrow belong to the analysed chord's first row only, as the text
// output prints them once, where the chord starts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/analysed_chart.h"
#include "exporting/table.h"

namespace sorvo::exporting {

// The columns of the chord table, and the rows of one chart with the values
// in that order.
extern const std::array<Column, 20> chord_columns;
std::vector<std::vector<std::string>> chord_rows(const std::string& file, const AnalysedChart& chart);

// A chord's kind as the analysis works with it, "other" for a chord of
// none of its kinds.
std::string_view kind_word(const SimplifiedChord& chord);

}  // namespace sorvo::exporting
