// The roman chords that define the functional classes of an element in a
// key, beside the diatonic ones every stage shares.
#pragma once

#include <vector>

#include "chords/roman_chord.h"

namespace sorvo::keys {

const std::vector<RomanChord>& major_dominant_chords();
const std::vector<RomanChord>& major_secondary_dominant_chords();
const std::vector<RomanChord>& major_substitute_dominant_chords();
const std::vector<RomanChord>& major_borrowed_chords();
const std::vector<RomanChord>& minor_dominant_chords();
const std::vector<RomanChord>& minor_secondary_dominant_chords();
const std::vector<RomanChord>& minor_substitute_dominant_chords();

}  // namespace sorvo::keys
