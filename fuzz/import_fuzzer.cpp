// Feeds arbitrary bytes to the importer as the content of one input file
// (a playlist, a text of links or a **jazz file). The importer answers every
// input with tunes, written or skipped with a reason, and throws nothing; a
// tune it writes must read back as a chart whose every chord the analyser
// knows. Anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "read_back.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const sorvo::ImportedTune& tune : sorvo::import::import_text(text)) {
    read_back(tune);
  }
  return 0;
}
