// The time grid: a chart's chords laid on 4-beat bars, each bar cut into
// pieces of equal length, one printed column per piece; with where each key
// region and each II-V starts on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "annotation/annotate.h"
#include "chords/chord.h"
#include "render/grid.h"
#include "theory/rational.h"

namespace sorvo::render {

// The grid always counts in 4-beat bars, whatever the chart's meter.
inline constexpr std::int64_t bar_beats = 4;

// A slot and how long it lasts, while its bar is being filled: the cut into
// pieces of equal length needs the lengths.
struct Piece {
  Rational start;
  Rational duration;
  const AnnotatedChord* chord;  // none for a continuation piece
};

// Dom: the II's root lies a perfect fifth above the V's; Sub: any other II-V.
enum class BracketKind : std::uint8_t { Dom, Sub };

// One II-V group, by the start times of its II and its V.
struct Bracket {
  BracketKind kind;
  Rational two;
  Rational five;
  friend bool operator==(const Bracket&, const Bracket&) = default;
};

// Where a region starts; throws Not_found for a region without elements.
Rational region_start(const AnnotatedRegion& region);

bool is_dom_twofive(const Chord& two, const Chord& five);
// The II-V brackets, in time order; a turnaround is never searched for
// II-Vs. A TwoFive of any other shape than (Chord, Chord) or (Chord,
// PassingChord ending in a Chord) throws Failure "Twofive contains non-Chord
// and non-Passthru variant".
std::vector<Bracket> brackets_of(const AnnotatedElement& element);
std::vector<Bracket> brackets_of(const std::vector<AnnotatedRegion>& regions);

// The grid of the pieces in time order: each cut at the bar lines (multiples
// of 4 beats) it crosses, then every complete bar into pieces of equal
// length; an unfinished last bar is dropped.
Grid grid_of(std::span<const Piece> pieces);
// The grid of a chart's chords.
Grid time_grid(const std::vector<AnnotatedRegion>& regions);

// The index of the slot that starts at t; where two slots start together
// (after a chord of no duration), the later one. None for a time in the
// dropped unfinished last bar. The search starts at slot `from`: a time at or
// a little after that slot's start is found in a few steps, any other time in
// as many as a search of the whole grid.
std::optional<int> slot_at(const Grid& grid, Rational t, std::size_t from = 0);

// Whether the slot starts a 4-beat bar.
inline bool starts_bar(const Slot& slot) { return slot.start % bar_beats == 0; }

}  // namespace sorvo::render
