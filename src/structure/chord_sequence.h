// The chart's chords as a timed sequence: each chord starts where the one
// before it ends, and equal neighbours become one chord.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "chords/simplified_chord.h"
#include "structure/element.h"
#include "theory/rational.h"

namespace sorvo {

struct TimedChord {
  Rational start;               // in beats from the first chord
  Rational duration;            // in beats
  SimplifiedChord simplified;  // root and kind, with the parsed symbol
};

using AnalysisElement = Element<TimedChord>;

// One chord of the chart, as written, with its number of beats.
using ChordBeats = std::pair<std::string_view, std::int64_t>;

namespace structure {

// Parses every symbol (failing as Chord::of_string does) and times it; a
// symbol written many times is parsed once and its chord shared.
std::vector<TimedChord> timed_chords(const std::vector<ChordBeats>& chords);
// Joins neighbours with the same spelled root and chord type (the bass does
// not count); the first keeps its symbol and takes the others' beats.
std::vector<AnalysisElement> merge_repeated_chords(const std::vector<TimedChord>& chords);

}  // namespace structure
}  // namespace sorvo
