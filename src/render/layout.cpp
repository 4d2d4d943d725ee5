#include "render/layout.h"

#include <cstddef>
#include <variant>

#include "theory/errors.h"
#include "theory/visitor.h"

namespace sorvo::render {

Layout lay_out(const std::vector<AnnotatedRegion>& regions) {
  const std::vector<Slot> grid = time_grid(regions);
  // With no slot there is no last column to carry the closing bar line.
  if (grid.empty()) throw Failure("Chart is shorter than one 4-beat bar");
  const std::vector<KeyCenter> centers = key_centers(regions);
  const std::vector<Bracket> brackets = brackets_of(regions);
  const TimestampMap map = timestamp_map(grid);
  const int n = static_cast<int>(grid.size());
  return Layout{chord_texts(grid), bar_starts(grid), slot_arrows(grid, map),
                slot_keys(centers, map, n), slot_brackets(brackets, map, n)};
}

std::vector<ChordText> chord_texts(const std::vector<Slot>& grid) {
  std::vector<ChordText> chords;
  for (const Slot& slot : grid) chords.push_back(ChordText{slot.name, slot.label});
  return chords;
}

std::vector<bool> bar_starts(const std::vector<Slot>& grid) {
  std::vector<bool> barlines;
  for (const Slot& slot : grid) barlines.push_back(mod(slot.start, bar_beats) == 0);
  return barlines;
}

std::vector<std::optional<SlotArrow>> slot_arrows(const std::vector<Slot>& grid,
                                                  const TimestampMap& map) {
  std::vector<std::optional<SlotArrow>> arrows(grid.size());
  // Downwards, so that the leg from a passing chord to the resolution
  // replaces the passing chord's own arrow.
  for (std::size_t i = grid.size(); i-- > 0;) {
    std::visit(overloaded{
                   [](const arrow::NoArrow&) {},
                   [&](const arrow::Resolve& a) {
                     if (const auto target = slot_at(map, a.target)) {
                       arrows[i] = SlotArrow{ArrowStyle::Solid, *target};
                     }
                   },
                   [&](const arrow::SubResolve& a) {
                     if (const auto target = slot_at(map, a.target)) {
                       arrows[i] = SlotArrow{ArrowStyle::Dotted, *target};
                     }
                   },
                   [&](const arrow::PassResolve& a) {
                     const auto passing = slot_at(map, a.passing);
                     if (!passing) return;
                     arrows[i] = SlotArrow{ArrowStyle::ToPassing, *passing};
                     // A passing chord of no duration shares its time, and so
                     // its index, with the resolution: there is no second leg
                     // to draw, and an arrow from a slot to itself would never
                     // end.
                     const auto target = slot_at(map, a.target);
                     if (target && *target > *passing) {
                       arrows[*passing] = SlotArrow{ArrowStyle::FromPassing, *target};
                     }
                   },
               },
               grid[i].arrow);
  }
  return arrows;
}

std::vector<std::optional<std::string>> slot_keys(const std::vector<KeyCenter>& centers,
                                                  const TimestampMap& map, int n) {
  std::vector<std::optional<std::string>> keys(n);
  for (const KeyCenter& center : centers) {
    if (const auto slot = slot_at(map, center.start)) keys[*slot] = center.key;
  }
  return keys;
}

std::vector<std::optional<SlotBracket>> slot_brackets(const std::vector<Bracket>& brackets,
                                                      const TimestampMap& map, int n) {
  std::vector<std::optional<SlotBracket>> entries(n);
  for (const Bracket& b : brackets) {
    const auto two = slot_at(map, b.two);
    const auto five = slot_at(map, b.five);
    if (two && five) entries[*two] = SlotBracket{b.kind, *five};
  }
  return entries;
}

}  // namespace sorvo::render
