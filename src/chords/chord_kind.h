// The eight chord kinds the analysis works with, their names as printed, and
// the reduction of a chord type to its kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <sorvo/reading.h>

#include "chords/interval_list.h"

namespace sorvo {

namespace chord_kind {

// Each kind's name, by the kind's place in the enumeration.
inline constexpr auto names = std::to_array<std::string_view>({"7", "Maj", "m6", "m7", "mMaj7", "m", "m7b5", "dim"});
inline constexpr std::size_t count = names.size();
static_assert(static_cast<std::size_t>(ChordKind::Diminished) + 1 == count, "one name for every kind");

// Every kind, in the order of the enumeration.
inline constexpr std::array<ChordKind, count> all = [] {
  std::array<ChordKind, count> kinds{};
  for (std::size_t i = 0; i < count; ++i) kinds[i] = static_cast<ChordKind>(i);
  return kinds;
}();

// A kind's place in the enumeration, from 0 to count - 1.
constexpr std::size_t index(ChordKind kind) { return static_cast<std::size_t>(kind); }

// The name as printed: "7", "m7b5"; "??" for a chord type of no kind.
constexpr std::string_view name(ChordKind kind) { return names[index(kind)]; }
constexpr std::string_view name(std::optional<ChordKind> kind) { return kind ? name(*kind) : "??"; }

// The kind of the given name ("??" names none).
std::optional<ChordKind> of_name(std::string_view text);

// The kind a chord type fits, or none.
std::optional<ChordKind> of_intervals(const IntervalList& type);

}  // namespace chord_kind
}  // namespace sorvo
