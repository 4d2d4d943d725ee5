#include "render/time_grid.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <numeric>
#include <span>
#include <utility>


namespace sorvo::render {

std::vector<Bracket> brackets_of(const AnalysedChart& chart) {
  std::vector<Bracket> brackets;
  for (const Group& group : chart.groups) {
    const auto* two_five = std::get_if<group::TwoFive>(&group);
    if (two_five == nullptr) continue;
    const ChordSpan span = two_five->chords;
    brackets.push_back(Bracket{two_five->substitute_five, chart.chords[span.first].onset, chart.chords[span.last].onset});
  }
  return brackets;
}

namespace {

// A piece of the bar being filled: its chord (none for the continuation of
// a piece cut at a bar line) and its length in beats. Every time in a chart
// is a whole number of beats, the chart starts at beat 0 and pieces follow
// each other without gaps, so a piece's start is counted from its bar's; a
// bar may hold very many pieces of no length, so each takes little room.
struct BarPiece {
  const AnalysedChord* chord;
  std::int64_t length;
};

// The bar being filled; a deque, so that a bar of many chords of no
// duration grows without copies.
using Bar = std::deque<BarPiece>;

// gcd(...gcd(gcd(4, d1), d2)..., dn): 1, 2 or 4 for a complete bar.
std::int64_t equal_piece_length(const Bar& bar) {
  std::int64_t length = bar_beats;
  for (const BarPiece& piece : bar) length = std::gcd(length, piece.length);
  return length;
}

// Builds the grid one piece at a time, so that no copy of the whole chart's
// slots is kept on the way: each piece is cut at the bar lines it crosses,
// and each bar, once complete, into pieces of equal length. The pieces of an
// unfinished last bar get no column.
class GridBuilder {
 public:
  void add(const Piece& piece) {
    const AnalysedChord* chord = piece.chord;
    std::int64_t length = piece.duration.to_int();
    while (used_ + length > bar_beats) {
      const std::int64_t head = bar_beats - used_;
      bar_.push_back({chord, head});
      chord = nullptr;  // what follows the bar line continues the piece
      length -= head;
      used_ = bar_beats;
      close_full_bar();
    }
    used_ += length;
    bar_.push_back({chord, length});
    close_full_bar();
  }
  Grid take_grid() { return std::move(grid_); }

 private:
  // A piece longer than the bar's equal length takes several slots, the
  // later ones continuing it.
  void close_full_bar() {
    if (used_ != bar_beats) return;
    const std::int64_t length = equal_piece_length(bar_);
    std::int64_t start = bar_start_;
    for (const BarPiece& piece : bar_) {
      grid_.push_back(Slot{start, piece.chord});
      for (std::int64_t cut = length; cut < piece.length; cut += length) {
        grid_.push_back(Slot{start + cut, nullptr});
      }
      start += piece.length;
    }
    bar_.clear();
    bar_start_ += bar_beats;
    used_ = 0;
  }

  Grid grid_;
  Bar bar_;
  std::int64_t bar_start_ = 0;
  std::int64_t used_ = 0;  // the beats the bar's pieces take
};

}  // namespace

Grid grid_of(std::span<const Piece> pieces) {
  GridBuilder grid;
  for (const Piece& piece : pieces) grid.add(piece);
  return grid.take_grid();
}

Grid time_grid(const AnalysedChart& chart) {
  GridBuilder grid;
  for (const AnalysedChord& c : chart.chords) grid.add(Piece{c.onset, c.duration, &c});
  return grid.take_grid();
}

namespace {

// The first slot in [low, high) that starts after t, where every slot before
// low starts at or before t and slot high, if any, after it.
std::size_t first_after(const Grid& grid, std::int64_t t, std::size_t low, std::size_t high) {
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (grid[middle].start <= t) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// The first slot that starts after t. From a slot at or before t the steps
// forward double until they pass t, so that a slot k places ahead is found
// in about 2 log k comparisons; a t before the starting slot is looked for
// among the slots before it.
std::size_t first_after(const Grid& grid, std::int64_t t, std::size_t from) {
  if (from >= grid.size()) return first_after(grid, t, 0, grid.size());
  if (grid[from].start > t) return first_after(grid, t, 0, from);
  std::size_t low = from + 1;
  std::size_t step = 1;
  while (low + step - 1 < grid.size() && grid[low + step - 1].start <= t) {
    low += step;
    step *= 2;
  }
  return first_after(grid, t, low, std::min(low + step - 1, grid.size()));
}

}  // namespace

std::optional<int> slot_at(const Grid& grid, Rational t, std::size_t from) {
  if (!t.is_whole()) return std::nullopt;  // slots start on whole beats
  const std::size_t after = first_after(grid, t.num(), from);
  if (after == 0 || grid[after - 1].start != t.num()) return std::nullopt;
  return static_cast<int>(after - 1);
}

}  // namespace sorvo::render
