#include "structure/chord_sequence.h"

#include <unordered_map>

#include "chords/chord.h"

namespace sorvo::structure {

std::vector<TimedChord> timed_chords(const std::vector<ChordBeats>& chords) {
  std::vector<TimedChord> timed;
  timed.reserve(chords.size());
  std::unordered_map<std::string_view, SimplifiedChord> parsed;
  Rational time = 0;
  for (const auto& [name, beats] : chords) {
    auto known = parsed.find(name);
    if (known == parsed.end()) known = parsed.emplace(name, SimplifiedChord::of_symbol(name)).first;
    const Rational duration = beats;
    timed.push_back({time, duration, known->second});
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
