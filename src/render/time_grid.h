// The time grid: a chart's chords laid on 4-beat bars, each bar cut into
// pieces of equal length, one printed column per piece; with where each key
// region and each II-V starts on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/analysed_chart.h"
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
  const AnalysedChord* chord;  // none for a continuation piece
};

// One II-V group, by the start times of its II and its V.
struct Bracket {
  bool dotted;  // under a II and a tritone substitute
  Rational two;
  Rational five;
  friend bool operator==(const Bracket&, const Bracket&) = default;
};

// The II-V brackets, in time order: each from the II to the V (the chord
// resolved to, when the V goes through a passing chord).
std::vector<Bracket> brackets_of(const AnalysedChart& chart);

// The grid of the pieces in time order: each cut at the bar lines (multiples
// of 4 beats) it crosses, then every complete bar into pieces of equal
// length; an unfinished last bar is dropped.
Grid grid_of(std::span<const Piece> pieces);
// The grid of a chart's analysed chords.
Grid time_grid(const AnalysedChart& chart);

// The index of the slot that starts at t; where two slots start together
// (after a chord of no duration), the later one. None for a time in the
// dropped unfinished last bar. The search starts at slot `from`: a time at or
// a little after that slot's start is found in a few steps, any other time in
// as many as a search of the whole grid.
std::optional<int> slot_at(const Grid& grid, Rational t, std::size_t from = 0);

// Whether the slot starts a 4-beat bar.
inline bool starts_bar(const Slot& slot) { return slot.start % bar_beats == 0; }

}  // namespace sorvo::render
