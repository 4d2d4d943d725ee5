/*
 * Holds three fixed lists of roman chords, each built on its first call and kept for the program's
 * life, so the returned references stay valid; is_diatonic searches all three.
 */
#include "chords/diatonic_chords.h"

#include <algorithm>
#include <array>

namespace sorvo {

const std::vector<RomanChord>& major_diatonic_chords() {
  static const auto chords = roman_chords({"IMaj", "IIm", "IIm6", "IIm7", "IIIm", "IIIm7",
                                           "IVMaj", "VIm", "VIm6", "VIm7", "VImMaj7", "VIIm7b5"});
  return chords;
}

const std::vector<RomanChord>& minor_tonic_chords() {
  static const auto chords = roman_chords({"Im", "Im6", "Im7", "ImMaj7"});
  return chords;
}

const std::vector<RomanChord>& minor_diatonic_chords() {
  static const auto chords =
      roman_chords({"IIm", "IIm7b5", "IIm7", "bIIIMaj", "IVm", "IVm6", "IVm7", "Vm", "Vm7",
                    "bVIMaj", "VIm7b5", "bVIIdim", "bVIIm7b5"});
  return chords;
}

bool is_diatonic(const RomanChord& chord) {
  // A linear search with RomanChord equality; a chord that sits in more than one list, such as
  // IIm7, still just counts as diatonic.
  const std::array lists{&major_diatonic_chords(), &minor_tonic_chords(), &minor_diatonic_chords()};
  return std::ranges::any_of(
      lists, [&](const auto* list) { return std::ranges::find(*list, chord) != list->end(); });
}

}  // namespace sorvo
