// The check both importer targets make of a tune they write: its chart must
// read back, every chord known to the analyser. Anything else is a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "chart/chart_reader.h"
#include "chords/chord.h"
#include "import/importer.h"
#include "theory/errors.h"

inline void read_back(const sorvo::import::ImportedTune& tune) {
  if (tune.skipped) return;
  try {
    const sorvo::Chart chart = sorvo::chart_reader::read_chart(tune.chart);
    for (const sorvo::ChordBeats& entry : chart.bars.chords()) (void)sorvo::Chord::of_string(entry.first);
  } catch (const sorvo::Error& error) {
    std::fprintf(stderr, "the chart written for \"%s\" does not read back: %s\n%s", tune.name.c_str(), error.what(),
                 tune.chart.c_str());
    std::abort();
  }
}
