// The layout of a chart: the time grid's slots, with the rows drawn over
// them (bar starts, arrows, key names, II-V brackets). It points into the
// analysed chart it was made from, which must outlive it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/analysed_chart.h"
#include "render/time_grid.h"
#include "theory/key.h"

namespace sorvo::render {

// Solid: a dominant resolving to the target; Dotted: a tritone substitute
// resolving to it; ToPassing and FromPassing: the two legs of a resolution
// through a passing chord.
enum class ArrowStyle : std::uint8_t { Solid, Dotted, ToPassing, FromPassing };

// An arrow drawn from a slot to a later slot.
struct SlotArrow {
  ArrowStyle style;
  int target;
  friend bool operator==(const SlotArrow&, const SlotArrow&) = default;
};

// A key region starting at a slot.
struct SlotKey {
  int slot;
  Key key;
  friend bool operator==(const SlotKey&, const SlotKey&) = default;
};

// A II-V bracket from the II's slot to the V's.
struct SlotBracket {
  bool dotted;
  int two;
  int five;
  friend bool operator==(const SlotBracket&, const SlotBracket&) = default;
};

// The grid's slots and, for slot i, entry i of the arrows. Few slots start
// a key region or a bracket: those are listed by slot, at most one per slot.
struct Layout {
  Grid slots;
  std::vector<std::optional<SlotArrow>> arrows;
  std::vector<SlotKey> keys;
  std::vector<SlotBracket> brackets;
};

// The layout of one chart. A key start, an arrow or a bracket that points
// into the dropped unfinished last bar is left out.
Layout lay_out(const AnalysedChart& chart);

std::vector<std::optional<SlotArrow>> slot_arrows(const AnalysedChart& chart, const Grid& grid);
// Where two key regions or two brackets start at one slot, the later wins.
std::vector<SlotKey> slot_keys(const AnalysedChart& chart, const Grid& grid);
std::vector<SlotBracket> slot_brackets(const std::vector<Bracket>& brackets, const Grid& grid);

}  // namespace sorvo::render
