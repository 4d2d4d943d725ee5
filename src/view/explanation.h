// What a chord's label means, in words, for the page to show when a label is
// pointed at: the chord as written and its reading in its key.
#pragma once

#include <string>

#include <sorvo/reading.h>

#include "chords/simplified_chord.h"

namespace sorvo::view {

// The words after the chord's name: "a major chord (major sixth) on the I of
// {key}", "a dominant seventh chord, the dominant of the II of {key},
// resolving to {target}". The page puts the names it shows (transposed or
// not) in place of {key} (the key in words: "C major"), {target} and
// {passing} (the chords the arrow ends at and passes through).
// with_arrow: whether the chord's arrow is drawn.
std::string explanation(const Reading& reading, const Chord& written, bool with_arrow, bool through_passing);

}  // namespace sorvo::view
