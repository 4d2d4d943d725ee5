// The roman chords that belong to a key's own scale: what key classification
// counts as tonic or diatonic, and what labelling accepts as diatonic.
#pragma once

#include <vector>

#include "chords/roman_chord.h"

namespace sorvo {

const std::vector<RomanChord>& major_diatonic_chords();
const std::vector<RomanChord>& minor_tonic_chords();
const std::vector<RomanChord>& minor_diatonic_chords();

// A member of any of the three lists.
bool is_diatonic(const RomanChord& chord);

}  // namespace sorvo
