// The pitch tables shared by notes, intervals and roman numerals.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "theory/utils.h"

namespace sorvo::constants {

// Letter names by letter index: C is 0, B is 6.
inline constexpr std::array<std::string_view, 7> letters = {"C", "D", "E", "F", "G", "A", "B"};
// Accidentals by alteration + 2: "bb", "b", "", "#", "##".
inline constexpr std::array<std::string_view, 5> accidentals = {"bb", "b", "", "#", "##"};
// The alteration an accidental writes, from -2 ("bb") to 2 ("##"); none for
// any other text.
inline std::optional<int> alteration_of(std::string_view accidental) {
  const std::optional<int> index = utils::index_of<std::string_view>(accidentals, accidental);
  if (!index) return std::nullopt;
  return *index - 2;
}
// Semitones above C of each letter (indexes 0..6), and size in semitones of
// each unaltered degree from the unison to the thirteenth (indexes 0..12).
inline constexpr std::array<int, 13> semitones = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21};

}  // namespace sorvo::constants
