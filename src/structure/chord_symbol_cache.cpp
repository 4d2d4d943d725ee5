/*
 * Parses each symbol once and keeps it under an owned copy of its text.
 */
#include "structure/chord_symbol_cache.h"

namespace sorvo {

const SimplifiedChord& ChordSymbolCache::chord(std::string_view symbol) {
  if (const auto known = parsed_.find(symbol); known != parsed_.end()) return known->second;
  SimplifiedChord chord = SimplifiedChord::of_symbol(symbol);
  // Clearing drops every entry, so earlier references go stale.
  if (parsed_.size() >= most_kept) parsed_.clear();
  return parsed_.emplace(std::string(symbol), std::move(chord)).first->second;
}

}  // namespace sorvo
