// The analysis of a chart as one row per chord token of the chart, in chart
// order: where the chord stands in the chart and what the analysis made of
// it.
//
// The analysis joins neighbouring equal chords (C | C/E) into one chord, so
// several rows can belong to one analysed chord. Each row takes the key,
// region and group of the analysed chord sounding at its onset; the label
// and the arrow belong to the analysed chord's first row only, as the text
// output prints them once, where the chord starts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "annotation/annotate.h"
#include "chart/chart.h"
#include "export/table.h"
#include "theory/rational.h"

namespace sorvo::exporting {

struct ChordRow {
  std::int64_t bar;        // the chart's own bar, from 1
  Rational beat;           // where the chord starts within its bar, from 1
  Rational onset;          // beats from the start of the chart
  Rational duration;       // beats
  std::string chord;       // the symbol as written
  std::string root;
  std::string bass;        // empty when the chord has no other bass note
  std::string kind;        // the chord kind the analysis works with, "??" for none
  Key key;                 // the key region's key
  std::size_t region;      // the key region, from 1
  std::string numeral;     // the root's degree in the key; empty when unspellable
  std::string label;       // empty where the text output prints none
  std::string group;       // "twofive", "extdom", "turnaround", "passing" or empty
  std::size_t group_id;    // from 1 within the chart; 0 outside a group
  std::string arrow;       // "resolve", "subresolve", "passing" or empty
  std::size_t arrow_to;    // the row the arrow points to, from 1; 0 without one
};

// The rows of a chart, given the annotated regions its analysis gave.
std::vector<ChordRow> chord_rows(const Chart& chart, const std::vector<AnnotatedRegion>& regions);

// The columns of the chord table, and the values of one row in that order.
extern const std::array<Column, 19> chord_columns;
std::vector<std::string> chord_values(const std::string& file, const Chart& chart, const ChordRow& row);

}  // namespace sorvo::exporting
