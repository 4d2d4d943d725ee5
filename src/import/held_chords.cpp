/*
 * Turns a bar's cells into chords. An empty cell holds the bar's last chord, or the sounding chord
 * before any, and equal neighbours merge by adding their lengths.
 */
#include "import/held_chords.h"

namespace sorvo::import {

std::vector<BarChord> chords_of(const std::vector<Cell>& cells, const std::string& sounding) {
  std::vector<BarChord> chords;
  int unheld = 0;  // the length of leading cells with no chord to hold
  for (const Cell& cell : cells) {
    const std::string& symbol = !cell.symbol.empty() ? cell.symbol : chords.empty() ? sounding : chords.back().symbol;
    if (symbol.empty()) {
      unheld += cell.length;
    } else if (!chords.empty() && chords.back().symbol == symbol) {
      chords.back().length += cell.length;
    } else {
      // Cells with nothing to hold go to the first chord: "" (2) then "C" (2), with none sounding,
      // gives C of length 4.
      chords.push_back({symbol, cell.length + (chords.empty() ? unheld : 0)});
    }
  }
  return chords;
}

}  // namespace sorvo::import
