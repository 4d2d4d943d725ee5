// Chord symbols of the sources turned into symbols the analyser reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvo::import {

struct SymbolReading {
  std::string symbol;  // e.g. "Bbm7", "C7/E", "Eb:3.b7.b9.#9.#11.b13"
  // True when the quality was not in the table as written and only its
  // longest known beginning, never empty, was read ("7u" read as 7).
  bool shortened = false;
  // True when the root or bass is written on the neighbouring letter that
  // sounds the same: a double sharp or flat always (Fbb as Eb), and a root on
  // which the chord's notes have no spelling (B#aug as Caug).
  bool respelled = false;
};

// The symbol for a root ("Bb", "F#"), a quality in iReal spelling and a bass
// note (empty for none). Nothing when no beginning of the quality is known
// (the empty quality, a major triad, is not taken for a longer one) or the
// analyser cannot spell the chord's notes.
std::optional<SymbolReading> chord_symbol(std::string_view root, std::string_view quality, std::string_view bass);

// The symbol for a root, the intervals above it ("3.5.b7") and a bass note
// (empty for none), in the analyser's own spelling: named from its chord
// table where the table has the list, and respelled as SymbolReading says.
// Nothing when the analyser cannot read the intervals or spell the chord's
// notes on either name of the root.
std::optional<SymbolReading> interval_symbol(std::string_view root, std::string_view intervals, std::string_view bass);

}  // namespace sorvo::import
