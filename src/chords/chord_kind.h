// The eight chord kinds the analysis works with, and the reduction of a chord
// type to its kind.
#pragma once

#include <array>
#include <string_view>

#include "chords/interval_list.h"

namespace sorvo::chord_kind {

// "7", "Maj", "m6", "m7", "mMaj7", "m", "m7b5", "dim", in this order.
extern const std::array<std::string_view, 8> kind_names;
// The kind a chord type fits, or "??" when it fits none. Every view returned
// refers to static storage.
std::string_view of_intervals(const IntervalList& type);
// True when text is one of the eight kind names ("??" is not).
bool is_kind_name(std::string_view text);

}  // namespace sorvo::chord_kind
