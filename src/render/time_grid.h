// The time grid: a chart's chords laid on 4-beat bars, each bar cut into
// pieces of equal length, one printed column per piece; with where each key
// region and each II-V starts on it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "annotation/annotate.h"
#include "chords/chord.h"
#include "theory/rational.h"

namespace sorvo::render {

// The grid always counts in 4-beat bars, whatever the chart's meter.
inline constexpr std::int64_t bar_beats = 4;

// One printed column. A continuation piece ("/", no label, no arrow) stands
// for the part of a chord after a bar line or after an equal-piece cut; only
// a chord's first piece carries its name, label and arrow.
struct Slot {
  Rational start;
  Rational duration;
  std::string name;
  std::string label;
  Arrow arrow;
  friend bool operator==(const Slot&, const Slot&) = default;
};

// Where a key region starts.
struct KeyCenter {
  std::string key;
  Rational start;
  friend bool operator==(const KeyCenter&, const KeyCenter&) = default;
};

// Dom: the II's root lies a perfect fifth above the V's; Sub: any other II-V.
enum class BracketKind { Dom, Sub };

// One II-V group, by the start times of its II and its V.
struct Bracket {
  BracketKind kind;
  Rational two;
  Rational five;
  friend bool operator==(const Bracket&, const Bracket&) = default;
};

// A slot's start time and the slot's index.
struct SlotStart {
  Rational start;
  int index;
};
// One entry per distinct start time, in time order.
using TimestampMap = std::vector<SlotStart>;

// Where a region starts; throws Not_found for a region without elements.
Rational region_start(const AnnotatedRegion& region);
std::vector<KeyCenter> key_centers(const std::vector<AnnotatedRegion>& regions);

bool is_dom_twofive(const Chord& two, const Chord& five);
// The II-V brackets, in time order; a turnaround is never searched for
// II-Vs. A TwoFive of any other shape than (Chord, Chord) or (Chord,
// PassingChord ending in a Chord) throws Failure "Twofive contains non-Chord
// and non-Passthru variant".
std::vector<Bracket> brackets_of(const AnnotatedElement& element);
std::vector<Bracket> brackets_of(const std::vector<AnnotatedRegion>& regions);

// gcd(...gcd(gcd(4, d1), d2)..., dn): 1, 2 or 4 for a complete bar.
Rational equal_piece_length(const std::vector<Slot>& slots);
// One complete bar, in time order, cut into pieces of equal length.
std::vector<Slot> cut_bar_into_equal_pieces(std::vector<Slot> bar);
// The grid of slots in time order: each cut at the bar lines (multiples of 4
// beats) it crosses, then every complete bar into pieces of equal length; an
// unfinished last bar is dropped.
std::vector<Slot> grid_of(std::span<const Slot> slots);
// The grid of a chart's chords.
std::vector<Slot> time_grid(const std::vector<AnnotatedRegion>& regions);

// The grid comes in time order. Where two slots start together (after a
// chord of no duration), the later one wins.
TimestampMap timestamp_map(const std::vector<Slot>& grid);
// The index of the slot that starts at t; none for a time in the dropped
// unfinished last bar.
std::optional<int> slot_at(const TimestampMap& map, Rational t);

}  // namespace sorvo::render
