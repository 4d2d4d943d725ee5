/*
 * Builds the timed chord sequence, starting at beat 0 and adding each chord's beats. Neighbours
 * are merged by text first, then by Chord::compare.
 */
#include "structure/chord_sequence.h"

#include "chords/chord.h"

namespace sorvo::structure {

std::vector<AnalysisElement> merged_chords(std::span<const ChordBeats> chords, ChordSymbolCache& symbols) {
  std::vector<AnalysisElement> merged;
  if (chords.empty()) return merged;
  TimedChord current{0, chords.front().second, symbols.chord(chords.front().first)};
  std::string_view current_symbol = chords.front().first;
  for (std::size_t i = 1; i < chords.size(); ++i) {
    const auto& [symbol, beats] = chords[i];
    // The same text names the same chord, so it goes on without a lookup.
    if (symbol == current_symbol) {
      current.duration += beats;
      continue;
    }
    const SimplifiedChord& next = symbols.chord(symbol);
    // Two different spellings that compare equal still extend the current chord.
    if (Chord::compare(current.simplified.original(), next.original()) == 0) {
      current.duration += beats;
    } else {
      // A chord starting at 0 and lasting 4 beats puts the next one at beat 4.
      const Rational end = current.start + current.duration;
      merged.push_back(std::move(current));
      // i is the chart position of the new run's first chord.
      current = TimedChord{end, beats, next, static_cast<std::uint32_t>(i)};
      current_symbol = symbol;
    }
  }
  merged.push_back(std::move(current));
  return merged;
}

}  // namespace sorvo::structure
