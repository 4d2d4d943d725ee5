// Feeds arbitrary bytes to the importer as a MusicXML score, plain or
// compressed. The importer answers every input with a tune, written or
// skipped with a reason, or with why the bytes are no score, and throws
// nothing; a tune it writes must read back as a chart whose every chord the
// analyser knows. Anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "read_back.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto result = sorvo::import::import_score("-", bytes);
  if (const auto* tune = std::get_if<sorvo::ImportedTune>(&result)) read_back(*tune);
  return 0;
}
