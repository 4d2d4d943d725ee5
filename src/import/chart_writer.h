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

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sorvo/chart.h>

#include "import/tune.h"

namespace sorvo::import {

// Where the written meter changes: from this bar on, the chart is written in
// this meter ("3/4" or "4/4").
struct MeterChange {
  std::size_t bar;
  std::string_view meter;
};

// The tune as the chart writes it, worked out once: the chart file's text and
// the chart record are both made from it.
struct WrittenChart {
  // The header values as their lines write them: control characters blanked,
  // trailing blanks dropped. An empty style or key is not written.
  std::string name;
  std::string style;
  std::string key;
  std::optional<int> tempo;
  // The first change at bar 0; none without bars.
  std::vector<MeterChange> meters;
  // Each bar's chords with their whole beats, filling the bar. The symbols
  // point into `symbols`, which holds each distinct symbol once.
  BarList bars;
  std::shared_ptr<const std::string> symbols;
  // Meters written as another, bars whose chords had to be rounded to whole
  // beats or thinned out: for the report.
  std::vector<std::string> notes;
  // The tune's sections, whatever their labels; the text says them only
  // where its Sections header can (sayable_sections).
  std::vector<Section> sections;
};

WrittenChart write_chart(const Tune& tune);

// Whether a chart file's Sections header can say the sections: it counts
// bars of sections labelled A or B only.
bool sayable_sections(const std::vector<Section>& sections);

// The chart file's text: the header lines, a Sections line among them where
// the sections are sayable (a tune with other labels, an intro, a C section
// or bars before the first mark, gets none), then the bars four a line, with
// a Meter line wherever the written meter changes.
std::string chart_text(const WrittenChart& chart);

// The chart that text reads as, made without reading it: it takes over the
// written chart's bars. It holds the tune's sections even where the text
// cannot say them, so that what draws it shows them.
Chart chart_record(WrittenChart chart);

// The meter a source meter is written as: "3/4" for meters of three beats,
// "4/4" for all others.
std::string_view written_meter(Meter meter);

}  // namespace sorvo::import
