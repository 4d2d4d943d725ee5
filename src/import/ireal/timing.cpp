#include "import/ireal/timing.h"

#include <algorithm>

namespace sorvo::import {

namespace {

long total_length(const std::vector<Cell>& timed) {
  long total = 0;
  for (const Cell& cell : timed) total += cell.length;
  return total;
}

// Takes back beats in rounds, each round one from every chord, in order, that
// still lasts more than one. After r whole rounds a chord lasts
// max(length - r, 1): the whole rounds are found by halving, so that a bar of
// many long chords costs no more than a pass per halving.
void take_back(std::vector<Cell>& timed, long excess) {
  auto taken_in = [&](int rounds) {
    long taken = 0;
    for (const Cell& cell : timed) taken += std::min(rounds, cell.length - 1);
    return taken;
  };
  int whole_rounds = 0;
  int longest = std::ranges::max(timed, {}, &Cell::length).length;
  for (int low = 0, high = longest; low <= high;) {
    int middle = low + (high - low) / 2;
    if (taken_in(middle) <= excess) {
      whole_rounds = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  excess -= taken_in(whole_rounds);
  for (Cell& cell : timed) {
    cell.length = std::max(cell.length - whole_rounds, 1);
    if (excess > 0 && cell.length > 1) {
      --cell.length;
      --excess;
    }
  }
}

}  // namespace

std::vector<Cell> timed_cells(const std::vector<WrittenCell>& cells, int beats) {
  std::vector<Cell> timed;
  bool last_small = false;
  for (const WrittenCell& cell : cells) {
    if (cell.starts_chord) {
      timed.push_back({cell.symbol, 1});
      last_small = cell.small;
    } else if (!timed.empty() && !last_small) {
      ++timed.back().length;
    }
  }
  if (timed.empty()) return {Cell{"", beats}};
  long free = beats - total_length(timed);
  for (std::size_t i = 0; free > 0; i = (i + 1) % timed.size(), --free) ++timed[i].length;
  if (free < 0) take_back(timed, -free);
  return timed;
}

}  // namespace sorvo::import
