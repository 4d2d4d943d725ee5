// The chord qualities lead sheets write (in iReal spelling: ^7, -7, h7, o7,
// 7alt ...), each with the intervals it stands for: the importers read chords
// through this table, and the outputs name interval lists by it in reverse.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chords/chord.h"
#include "chords/interval_list.h"

namespace sorvo::chord_qualities {

// The interval list of a quality in iReal spelling ("-7" gives "b3.5.b7"),
// or nothing when the table does not hold it.
std::optional<std::string_view> intervals(std::string_view quality);

// The suffix musicians write for the intervals, in the words of the chord
// table ("m", "Maj", "dim"): the chord table's own name where it has one,
// else the quality's ("3.5.b7.b13" gives "7b13", "3.b7.b9.#9.#11.b13" "7alt",
// "b3.5.7.9" "mMaj9"). Nothing when neither table holds the list.
std::optional<std::string> suffix_of(const IntervalList& intervals);

// The symbol to show for one as written: a chord written with an interval
// list shows the suffix of its list in its place, where there is one
// ("C:3.5.b7.b13/E" shows as "C7b13/E"); any other is shown as written.
std::string shown_symbol(std::string_view written, const Chord& chord);

}  // namespace sorvo::chord_qualities
