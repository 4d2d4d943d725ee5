// The check both importer targets make of a tune they write: its chart text
// must read back, every chord known to the analyser, as the very chart the
// importer made in memory. Anything else is a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "chart/chart_reader.h"
#include "chords/chord.h"
#include "import/chart_writer.h"
#include "import/importer.h"
#include "theory/errors.h"

// The chart read from the text against the one made in memory, which keeps
// its sections also where the text's Sections header cannot say them.
inline bool same_chart(const sorvo::Chart& read, const sorvo::Chart& made) {
  const bool sections_said = sorvo::import::sayable_sections(made.sections);
  return read.name == made.name && read.rhythm == made.rhythm && read.key == made.key && read.style == made.style &&
         read.tempo == made.tempo && read.tempo_written == made.tempo_written && read.bars == made.bars &&
         read.chorus == made.chorus && (sections_said ? read.sections == made.sections : read.sections.empty());
}

inline void read_back(const sorvo::ImportedTune& tune) {
  if (tune.skipped) return;
  try {
    const sorvo::Chart chart = sorvo::chart_reader::read_chart(tune.chart_text);
    for (const sorvo::ChordBeats& entry : chart.bars.chords()) (void)sorvo::Chord::of_string(entry.first);
    if (!tune.chart || !same_chart(chart, *tune.chart)) {
      std::fprintf(stderr, "the chart of \"%s\" is not the chart its text reads as:\n%s", tune.name.c_str(),
                   tune.chart_text.c_str());
      std::abort();
    }
  } catch (const sorvo::Error& error) {
    std::fprintf(stderr, "the chart written for \"%s\" does not read back: %s\n%s", tune.name.c_str(), error.what(),
                 tune.chart_text.c_str());
    std::abort();
  }
}
