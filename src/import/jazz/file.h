// Humdrum **jazz files (the iRb corpus): a title, a meter, a key, labelled
// sections with an expansion list, bar lines and chords with note-value
// durations.
#pragma once

#include <string_view>

#include "import/tune.h"

namespace sorvo::import {

// Whether the text is a **jazz file: it holds a "**jazz" line or opens
// with a "!!!" reference record.
bool is_jazz_file(std::string_view text);

// The tune, with its sections played in the order of the expansion list
// ("*>[A,N1,A,N2,B,A2]"), or in the order written when there is none. A label
// defined more than once names, at each use, the first definition written
// after the section played before it (the first definition when none
// follows): [Intro,N1,Intro,N2,A,N1,A,N2] plays the endings written after
// the intro, then those written after A.
Tune jazz_tune(std::string_view text);

}  // namespace sorvo::import
