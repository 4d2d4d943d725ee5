// The slots of a chart's time grid, in time order.
#pragma once

#include <cstdint>

#include "analysis/analysed_chart.h"
#include "theory/block_list.h"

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

// The slots, kept in blocks of 32 (half a kilobyte), so that a short
// chart's grid takes little room and is quick to allocate and free.
using Grid = BlockList<Slot, 32>;

}  // namespace sorvo::render
