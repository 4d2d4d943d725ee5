// The layout of a chart: five parallel rows over the time grid (chords and
// labels, bar starts, arrows, key names, II-V brackets), entry i of each
// belonging to slot i of the grid.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "annotation/annotate.h"
#include "render/time_grid.h"

namespace sorvo::render {

// Solid: a dominant resolving to the target; Dotted: a tritone substitute
// resolving to it; ToPassing and FromPassing: the two legs of a resolution
// through a passing chord.
enum class ArrowStyle { Solid, Dotted, ToPassing, FromPassing };

// An arrow drawn from a slot to a later slot.
struct SlotArrow {
  ArrowStyle style;
  int target;
  friend bool operator==(const SlotArrow&, const SlotArrow&) = default;
};

// A II-V bracket, stored at the II's slot.
struct SlotBracket {
  BracketKind kind;
  int five;
  friend bool operator==(const SlotBracket&, const SlotBracket&) = default;
};

// What a slot prints in the chords and labels rows.
struct ChordText {
  std::string name;
  std::string label;
  friend bool operator==(const ChordText&, const ChordText&) = default;
};

// Five parallel rows, entry i of each belonging to slot i of the grid.
struct Layout {
  std::vector<ChordText> chords;
  std::vector<bool> barlines;  // slot starts a bar
  std::vector<std::optional<SlotArrow>> arrows;
  std::vector<std::optional<std::string>> keys;  // a key region starts here
  std::vector<std::optional<SlotBracket>> brackets;
};

// The layout of one chart. Throws Failure "Chart is shorter than one 4-beat
// bar" when the grid has no slot. A key start, an arrow or a bracket that
// points into the dropped unfinished last bar is left out.
Layout lay_out(const std::vector<AnnotatedRegion>& regions);

std::vector<ChordText> chord_texts(const std::vector<Slot>& grid);
std::vector<bool> bar_starts(const std::vector<Slot>& grid);
std::vector<std::optional<SlotArrow>> slot_arrows(const std::vector<Slot>& grid,
                                                  const TimestampMap& map);
std::vector<std::optional<std::string>> slot_keys(const std::vector<KeyCenter>& centers,
                                                  const TimestampMap& map, int n);
std::vector<std::optional<SlotBracket>> slot_brackets(const std::vector<Bracket>& brackets,
                                                      const TimestampMap& map, int n);

}  // namespace sorvo::render
