/*
 * Letter names, accidentals by alteration plus two, and semitone sizes of letters and of unaltered
 * degrees.
 */
#include "theory/constants.h"

namespace sorvo::constants {

const std::array<std::string_view, 7> letters = {"C", "D", "E", "F", "G", "A", "B"};
const std::array<std::string_view, 5> accidentals = {"bb", "b", "", "#", "##"};
const std::array<int, 13> semitones = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21};

}  // namespace sorvo::constants
