// The texts of the labels. There are a few hundred of them, so each is made
// once, in one table that is only read after, and every chord keeps a view
// of its label rather than a copy of its own.
#pragma once

#include <string_view>

#include "chords/roman_chord.h"
#include "theory/roman.h"

namespace sorvo::annotation {

// The roman chord as written: "IIm7", "bVII7"; in parentheses: "(II7)".
std::string_view roman_label(const RomanChord& chord, bool in_parentheses = false);

// A dominant falling a fifth ("V7") or a semitone ("subV7") to the given
// degree of the key, named after the degree unless it is the tonic: "V7/II",
// "subV7/bVI", "V7".
std::string_view resolution_label(bool by_fifth, Roman degree);

// A roman chord's or a resolution's label in parentheses: "(V7/II)". Throws
// std::invalid_argument for a text that is neither.
std::string_view in_parentheses(std::string_view label);

}  // namespace sorvo::annotation
