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

std::vector<AnalysisElement> merged_chords(std::span<const ChordBeats> chords) {
  std::vector<AnalysisElement> merged;
  if (chords.empty()) return merged;
  TimedChord current{0, chords.front().second, parsed_symbol(chords.front().first)};
  std::string_view current_symbol = chords.front().first;
  for (std::size_t i = 1; i < chords.size(); ++i) {
    const auto& [symbol, beats] = chords[i];
    // The same text names the same chord, so it goes on without a lookup.
    if (symbol == current_symbol) {
      current.duration += beats;
      continue;
    }
    const SimplifiedChord& next = parsed_symbol(symbol);
    if (Chord::compare(current.simplified.original(), next.original()) == 0) {
      current.duration += beats;
    } else {
      const Rational end = current.start + current.duration;
      merged.push_back(AnalysisElement::Chord{std::move(current)});
      current = TimedChord{end, beats, next, static_cast<std::uint32_t>(i)};
      current_symbol = symbol;
    }
  }
  merged.push_back(AnalysisElement::Chord{std::move(current)});
  return merged;
}

}  // namespace sorvo::structure
