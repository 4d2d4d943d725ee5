// The slots of a chart's time grid, in time order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "analysis/analysed_chart.h"

namespace sorvo::render {

// One printed column: where it starts, and the chord whose first piece it
// is. Only a chord's first piece carries its name, label and arrow; a
// continuation piece ("/", no label, no arrow) stands for the part of a
// chord after a bar line or after an equal-piece cut, and has no chord.
// The grid's pieces all last whole beats, so a slot starts on a whole beat.
struct Slot {
  std::int64_t start;  // in beats
  const AnalysedChord* chord;
  friend bool operator==(const Slot&, const Slot&) = default;
};

// The slots, kept in blocks of a fixed number each, each block allocated
// whole: a long chart's grid grows without copying the slots it holds (a
// vector copies them, and holds its old and new storage at once), and a slot
// is still reached by its index in a few steps. The blocks are small, half a
// kilobyte, so that a short chart's grid takes little room and is quick to
// allocate and free.
class Grid {
 public:
  Grid() = default;
  Grid(std::initializer_list<Slot> slots) {
    for (const Slot& slot : slots) push_back(slot);
  }

  void push_back(const Slot& slot) {
    if (size_ % block_size == 0) blocks_.emplace_back().reserve(block_size);
    blocks_.back().push_back(slot);
    ++size_;
  }
  const Slot& operator[](std::size_t i) const { return blocks_[i / block_size][i % block_size]; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  static constexpr std::size_t block_size = 32;
  std::vector<std::vector<Slot>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace sorvo::render
