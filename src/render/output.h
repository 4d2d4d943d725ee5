// Text rendering: the annotated regions are laid on a grid of 4-beat bars cut
// into equal slots, turned into five parallel rows, and printed as
// fixed-width text.
#pragma once

#include <string>
#include <vector>

#include "annotation/annotate.h"

namespace sorvo::output {

// struct Layout { chords, barlines, arrows, keys, brackets } -- the five rows.
// Layout dvi_output(const std::vector<AnnotatedSegment>& regions);
// The analysis text of one chart, five rows and an empty line per line.
// std::string text_output(chords, barlines, arrows, keys, brackets);

}  // namespace sorvo::output
