// Feeds arbitrary bytes to the chord symbol parser. Every input must give a
// chord, which can then list its notes and print itself, or one of the
// program's own errors; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chords/chord.h"
#include "theory/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const sorvo::Chord chord = sorvo::Chord::of_string(text);
    (void)chord.notes();
    (void)chord.to_string();
  } catch (const sorvo::Error&) {
  }
  return 0;
}
