// The eight chord kinds the analysis works with, and the reduction of a chord
// type to its kind.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "chords/interval_list.h"

namespace sorvo::chord_kind {

// "7", "Maj", "m6", "m7", "mMaj7", "m", "m7b5", "dim", in this order.
extern const std::array<std::string_view, 8> kind_names;
// A kind's place among the names, and the kind at a place; "??" has the
// place after the last name.
inline std::size_t index_of(std::string_view kind) {
  return static_cast<std::size_t>(std::ranges::find(kind_names, kind) - kind_names.begin());
}
inline std::string_view kind_at(std::size_t index) { return index < kind_names.size() ? kind_names[index] : "??"; }
// The kind a chord type fits, or "??" when it fits none. Every view returned
// refers to static storage.
std::string_view of_intervals(const IntervalList& type);
// True when text is one of the eight kind names ("??" is not).
bool is_kind_name(std::string_view text);

}  // namespace sorvo::chord_kind
