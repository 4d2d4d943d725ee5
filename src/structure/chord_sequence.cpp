#include "structure/chord_sequence.h"

#include <functional>
#include <string>
#include <unordered_map>

#include "chords/chord.h"

namespace sorvo::structure {

namespace {

// Transparent hashing, so that the symbols read so far can be looked up by a
// view into the chart's text.
struct SymbolHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Parsing a symbol always gives the same chord, so each distinct symbol is
// parsed once per process: a collection of charts spells the same few
// hundred chords again and again. A symbol that fails is not kept, and the
// table is emptied when it grows large, which bounds its memory whatever
// the charts hold.
const SimplifiedChord& parsed_symbol(std::string_view symbol) {
  static std::unordered_map<std::string, SimplifiedChord, SymbolHash, std::equal_to<>> parsed;
  constexpr std::size_t most_kept = 4096;
  if (const auto known = parsed.find(symbol); known != parsed.end()) return known->second;
  SimplifiedChord chord = SimplifiedChord::of_symbol(symbol);
  if (parsed.size() >= most_kept) parsed.clear();
  return parsed.emplace(std::string(symbol), std::move(chord)).first->second;
}

}  // namespace

std::vector<TimedChord> timed_chords(const std::vector<ChordBeats>& chords) {
  std::vector<TimedChord> timed;
  timed.reserve(chords.size());
  Rational time = 0;
  for (const auto& [symbol, beats] : chords) {
    const Rational duration = beats;
    timed.push_back({time, duration, parsed_symbol(symbol)});
    time += duration;
  }
  return timed;
}

std::vector<AnalysisElement> merge_repeated_chords(const std::vector<TimedChord>& chords) {
  std::vector<AnalysisElement> merged;
  if (chords.empty()) return merged;
  TimedChord current = chords.front();
  for (std::size_t i = 1; i < chords.size(); ++i) {
    const TimedChord& next = chords[i];
    if (Chord::compare(current.simplified.original(), next.simplified.original()) == 0) {
      current.duration += next.duration;
    } else {
      merged.push_back(AnalysisElement::Chord{current});
      current = next;
    }
  }
  merged.push_back(AnalysisElement::Chord{current});
  return merged;
}

}  // namespace sorvo::structure
