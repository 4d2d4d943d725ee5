// The chords a run has read so far, by symbol. A collection of charts spells
// the same few hundred chords again and again, so a caller that analyses many
// charts keeps one cache for all of them and each symbol is parsed once. The
// cache belongs to its caller: two threads use two caches.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "chords/simplified_chord.h"

namespace sorvo {

// Transparent hashing, so that a table keyed by symbols can be looked up by
// a view into the chart's text.
struct SymbolHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

class ChordSymbolCache {
 public:
  // The chord the symbol names, parsed the first time it is asked for.
  // Fails as Chord::of_string does; a symbol that fails is not kept. The
  // reference holds until the next call.
  const SimplifiedChord& chord(std::string_view symbol);

 private:
  // Emptied when it grows past this many symbols, which bounds its memory
  // whatever the charts hold.
  static constexpr std::size_t most_kept = 4096;
  std::unordered_map<std::string, SimplifiedChord, SymbolHash, std::equal_to<>> parsed_;
};

}  // namespace sorvo
