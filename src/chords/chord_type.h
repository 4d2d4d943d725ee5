// Chord types over the one global table of suffix names, which is filled from
// the chord definitions the first time it is used and never changed after.
#pragma once

#include <string>
#include <string_view>

#include "chords/interval_list.h"
#include "theory/errors.h"

namespace sorvo::chord_type {

// ":" followed by an explicit interval list (failing as its items do), or a
// table name; the failure "Unknown chord type: " + text for a name the table
// does not hold.
Outcome<IntervalList> read(std::string_view text);
// The table name of the list, or ":" followed by the list when it has none.
std::string to_string(const IntervalList& list);

}  // namespace sorvo::chord_type
