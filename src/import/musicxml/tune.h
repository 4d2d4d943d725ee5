// A MusicXML score turned into the tune a player plays once through.
#pragma once

#include "import/musicxml/score.h"
#include "import/tune.h"

namespace sorvo::import::musicxml {

// The bars in playing order, each chord lasting from its onset to the next
// chord's; chord symbols at one onset share the time to the next equally.
// A pickup (an implicit first measure shorter than its meter) is left out at
// the start, its chord sounding on into the first bar, and played where a
// repeat or jump comes back to it; "none" holds the chord before it, as does
// a measure without chord symbols; a measure-repeat sign plays again the
// chords of the bars it repeats. A score without any is skipped.
Tune score_tune(const Score& score);

}  // namespace sorvo::import::musicxml
