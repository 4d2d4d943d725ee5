/*
 * Lists the roman chords of each dominant class for major and minor keys, and the borrowed chords
 * for major keys only. Each list is built on its first call and kept as a function-local static,
 * so the returned reference stays valid.
 */
#include "keys/class_chords.h"

namespace sorvo::keys {

const std::vector<RomanChord>& major_dominant_chords() {
  static const auto chords = roman_chords({"V7", "bII7"});
  return chords;
}

const std::vector<RomanChord>& major_secondary_dominant_chords() {
  static const auto chords = roman_chords({"VI7", "VII7", "I7", "II7", "III7"});
  return chords;
}

const std::vector<RomanChord>& major_substitute_dominant_chords() {
  // bVII7 is also among the major borrowed chords, but substitute dominants are tested first, so
  // it is classed SubstituteDominant.
  static const auto chords = roman_chords({"bIII7", "bV7", "bVI7", "IV7", "bVII7"});
  return chords;
}

const std::vector<RomanChord>& major_borrowed_chords() {
  static const auto chords = roman_chords({"Im7", "IIm7b5", "bIIIMaj", "IVm", "IVm6", "IVm7",
                                           "IVmMaj7", "Vm", "Vm6", "Vm7", "bVIMaj", "bVII7"});
  return chords;
}

// Same chords as the major list, kept as a separate list.
const std::vector<RomanChord>& minor_dominant_chords() {
  static const auto chords = roman_chords({"V7", "bII7"});
  return chords;
}

const std::vector<RomanChord>& minor_secondary_dominant_chords() {
  static const auto chords = roman_chords({"VI7", "bVII7", "I7", "II7", "bIII7", "IV7"});
  return chords;
}

const std::vector<RomanChord>& minor_substitute_dominant_chords() {
  // bII7 also appears among minor dominants, and the classification tests dominants first, so in
  // minor it is classed Dominant.
  static const auto chords = roman_chords({"bII7", "II7", "bV7", "bVI7", "VII7"});
  return chords;
}

}  // namespace sorvo::keys
