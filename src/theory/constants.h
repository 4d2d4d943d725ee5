// The pitch tables shared by notes, intervals and roman numerals.
#pragma once

#include <array>
#include <string_view>

namespace sorvo::constants {

// Letter names by letter index: C is 0, B is 6.
extern const std::array<std::string_view, 7> letters;
// Accidentals by alteration + 2: "bb", "b", "", "#", "##".
extern const std::array<std::string_view, 5> accidentals;
// Semitones above C of each letter (indexes 0..6), and size in semitones of
// each unaltered degree from the unison to the thirteenth (indexes 0..12).
extern const std::array<int, 13> semitones;

}  // namespace sorvo::constants
