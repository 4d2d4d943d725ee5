// Small charts for the key stage's tests: plain chord elements, keys written
// as their names, and regions described as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keys/key_region.h"
#include "keys/least_cost_partition.h"
#include "structure/chord_sequence.h"
#include "theory/key.h"
#include "theory/rational.h"

namespace sorvo::keys::testing {

inline AnalysisElement chord(std::string_view name, Rational start = 0, Rational beats = 4) {
  return AnalysisElement(TimedChord{start, beats, SimplifiedChord::of_symbol(name)});
}


// Plain chord elements, one after another, each `beats` long.
inline std::vector<AnalysisElement> chords(const std::vector<std::string_view>& names, std::int64_t beats = 4) {
  std::vector<AnalysisElement> elements;
  Rational start = 0;
  for (std::string_view name : names) {
    elements.push_back(chord(name, start, beats));
    start += beats;
  }
  return elements;
}

// "Ebm" is E flat minor, "Gb" G flat major.
inline Key key(std::string_view name) {
  const bool minor = name.size() > 1 && name.back() == 'm';
  return Key{Note::of_string(minor ? name.substr(0, name.size() - 1) : name), minor};
}

inline KeyRegion region(std::string_view key_name, const std::vector<std::string_view>& names) {
  return {key(key_name), chords(names)};
}

// "C: CMaj7 Dm7" per region of plain chords (a group shows its last chord).
inline std::vector<std::string> describe(const std::vector<KeyRegion>& regions) {
  std::vector<std::string> lines;
  for (const KeyRegion& r : regions) {
    std::string line = r.key.name() + ":";
    for (const AnalysisElement& e : r.elements) {
      line += ' ';
      line += last_chord(e).simplified.original().to_string();
    }
    lines.push_back(line);
  }
  return lines;
}

// A candidate as the tests write it: its mode and its class array.
struct CandidateKey {
  Mode mode;
  ClassArray classes;
};

// The candidates' class arrays, which all have the first one's length, as a
// table of the candidates that classify each element.
inline ClassTable table_of(const std::vector<CandidateKey>& candidates) {
  const std::size_t n = candidates.empty() ? 0 : candidates.front().classes.size();
  ClassTable table(candidates.size());
  for (std::size_t element = 0; element < n; ++element) {
    std::vector<CandidateClass> classified;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      const ChordClass chord_class = candidates[c].classes.at(element);
      if (chord_class != ChordClass::Unclassified) classified.push_back({static_cast<std::uint8_t>(c), chord_class});
    }
    table.add_element(ClassRow(std::move(classified)));
  }
  return table;
}

// The least-cost division of the candidates' class arrays.
inline std::vector<DivisionRegion> partition_of(const std::vector<CandidateKey>& candidates) {
  std::vector<Mode> modes;
  for (const CandidateKey& c : candidates) modes.push_back(c.mode);
  return least_cost_partition(modes, table_of(candidates));
}

}  // namespace sorvo::keys::testing
