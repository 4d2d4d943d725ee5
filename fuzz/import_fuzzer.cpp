// Feeds arbitrary bytes to the importer as the content of one input file
// (a playlist, a text of links or a **jazz file). The importer answers every
// input with tunes, written or skipped with a reason, and throws nothing; a
// tune it writes must read back as a chart whose every chord the analyser
// knows. Anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "chart/chart_reader.h"
#include "chords/chord.h"
#include "import/importer.h"
#include "theory/errors.h"

namespace {

void read_back(const sorvo::import::ImportedTune& tune) {
  try {
    const sorvo::Chart chart = sorvo::chart_reader::read_chart(tune.chart);
    for (const sorvo::ChordBeats& entry : chart.bars.chords()) (void)sorvo::Chord::of_string(entry.first);
  } catch (const sorvo::Error& error) {
    std::fprintf(stderr, "import_fuzzer: the chart written for \"%s\" does not read back: %s\n%s",
                 tune.name.c_str(), error.what(), tune.chart.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const sorvo::import::ImportedTune& tune : sorvo::import::import_text(text)) {
    if (!tune.skipped) read_back(tune);
  }
  return 0;
}
