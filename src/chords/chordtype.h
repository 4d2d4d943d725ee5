// Chord types over the one global table of suffix names, which is filled from
// the chord definitions the first time it is used and never changed after.
#pragma once

#include <string>
#include <string_view>

#include "chords/intvllist.h"

namespace sorvo::chordtype {

// ":" followed by an explicit interval list, or a table name (throws Not_found
// for an unknown name; an explicit list fails as its items do).
Intvllist of_string(std::string_view text);
// The table name of the list, or ":" followed by the list when it has none.
std::string to_string(const Intvllist& list);

}  // namespace sorvo::chordtype
