#include "render/layout.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <variant>

#include "theory/visitor.h"


namespace sorvo::render {
namespace {

// Sorted by the slot each mark starts at, one mark per slot: of marks that
// share a slot the later is kept, as when each is written over the one before.
template <typename Mark>
std::vector<Mark> one_per_slot(std::vector<Mark> marks, int Mark::*slot) {
  if (!std::ranges::is_sorted(marks, {}, slot)) std::ranges::stable_sort(marks, {}, slot);
  std::size_t kept = 0;
  for (Mark& mark : marks) {
    if (kept > 0 && marks[kept - 1].*slot == mark.*slot) --kept;
    if (&marks[kept] != &mark) marks[kept] = std::move(mark);
    ++kept;
  }
  marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(kept), marks.end());
  return marks;
}

}  // namespace

Layout lay_out(const AnalysedChart& chart) {
  Grid grid = time_grid(chart);
  std::vector<SlotKey> keys = slot_keys(chart, grid);
  std::vector<SlotBracket> brackets = slot_brackets(brackets_of(chart), grid);
  std::vector<std::optional<SlotArrow>> arrows = slot_arrows(chart, grid);
  return Layout{std::move(grid), std::move(arrows), std::move(keys), std::move(brackets)};
}

std::vector<std::optional<SlotArrow>> slot_arrows(const AnalysedChart& chart, const Grid& grid) {
  std::vector<std::optional<SlotArrow>> arrows(grid.size());
  const auto slot_of = [&](std::uint32_t chord, std::size_t from) {
    return slot_at(grid, chart.chords[chord].onset, from);
  };
  // Downwards, so that the leg from a passing chord to the resolution
  // replaces the passing chord's own arrow. An arrow leads forward, mostly a
  // slot or two: its ends are searched for from the slot it leaves.
  for (std::size_t i = grid.size(); i-- > 0;) {
    if (grid[i].chord == nullptr || !grid[i].chord->arrow) continue;  // a continuation piece has no arrow
    std::visit(overloaded{
                   [&](const arrow::Resolve& resolve) {
                     if (const auto target = slot_of(resolve.target, i)) arrows[i] = SlotArrow{ArrowStyle::Solid, *target};
                   },
                   [&](const arrow::Substitute& substitute) {
                     if (const auto target = slot_of(substitute.target, i)) {
                       arrows[i] = SlotArrow{ArrowStyle::Dotted, *target};
                     }
                   },
                   [&](const arrow::ThroughPassing& through) {
                     const auto passing = slot_of(through.passing, i);
                     if (!passing) return;
                     arrows[i] = SlotArrow{ArrowStyle::ToPassing, *passing};
                     // A passing chord of no duration shares its time, and so its index,
                     // with the resolution: there is no second leg to draw, and an arrow
                     // from a slot to itself would never end.
                     const auto target = slot_of(through.target, i);
                     if (target && *target > *passing) arrows[*passing] = SlotArrow{ArrowStyle::FromPassing, *target};
                   },
               },
               *grid[i].chord->arrow);
  }
  return arrows;
}

// The regions and the brackets come in time order: each is searched for
// from the slot where the one before it was found.
std::vector<SlotKey> slot_keys(const AnalysedChart& chart, const Grid& grid) {
  std::vector<SlotKey> keys;
  keys.reserve(chart.regions.size());
  std::size_t from = 0;
  for (const KeyRegionSpan& region : chart.regions) {
    if (const auto slot = slot_at(grid, chart.chords[region.chords.first].onset, from)) {
      keys.push_back(SlotKey{*slot, region.key});
      from = static_cast<std::size_t>(*slot);
    }
  }
  return one_per_slot(std::move(keys), &SlotKey::slot);
}

std::vector<SlotBracket> slot_brackets(const std::vector<Bracket>& brackets, const Grid& grid) {
  std::vector<SlotBracket> marks;
  std::size_t from = 0;
  for (const Bracket& b : brackets) {
    const auto two = slot_at(grid, b.two, from);
    if (!two) continue;
    from = static_cast<std::size_t>(*two);
    if (const auto five = slot_at(grid, b.five, from)) marks.push_back(SlotBracket{b.dotted, *two, *five});
  }
  return one_per_slot(std::move(marks), &SlotBracket::two);
}

}  // namespace sorvo::render
