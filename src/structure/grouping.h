// Groups the chart's chords into progression patterns: four-chord
// turnarounds, II-V pairs, chains of dominants resolving down by fifths or
// semitones, and dominants that reach their target through a passing chord.
#pragma once

#include <span>
#include <vector>

#include "structure/chord_sequence.h"
#include "theory/rational.h"

namespace sorvo::structure {

// The whole grouping of a chart's chords: timed, equal neighbours merged,
// then the four passes below in this order. The symbols are read through the
// cache. Fails as the symbols' parsing does, and with "<a> - <b> results in
// invalid interval" when two chords that a pass compares have roots too far
// apart in spelling.
std::vector<AnalysisElement> group_progressions(std::span<const ChordBeats> chords, ChordSymbolCache& symbols);

// A turnaround needs four plain chords matching a pattern of the table.
std::vector<AnalysisElement> group_turnarounds(std::vector<AnalysisElement> elements);
// A minor seventh (or half-diminished) on a stronger beat than the dominant
// seventh a fifth or a semitone below it, possibly through a passing chord.
std::vector<AnalysisElement> group_two_fives(std::vector<AnalysisElement> elements);
// Elements whose last chords are dominant sevenths, each leading a fifth or a
// semitone down to the next; a chain of one is the plain element.
std::vector<AnalysisElement> group_dominant_chains(std::vector<AnalysisElement> elements);
// Only wraps (passing chord, target) pairs after a dominant that resolves to
// the target on a stronger beat; the target is never itself taken as a head.
std::vector<AnalysisElement> group_passing_chords(std::vector<AnalysisElement> elements);

// The metric strength of a whole start time, 0 (weakest) to 15.
int beat_weight(const Rational& start);

}  // namespace sorvo::structure
