#include "render/layout.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <variant>

#include "theory/errors.h"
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

Layout lay_out(const std::vector<AnnotatedRegion>& regions) {
  Grid grid = time_grid(regions);
  // With no slot there is no last column to carry the closing bar line.
  if (grid.empty()) throw Failure("Chart is shorter than one 4-beat bar");
  std::vector<SlotKey> keys = slot_keys(regions, grid);
  std::vector<SlotBracket> brackets = slot_brackets(brackets_of(regions), grid);
  std::vector<std::optional<SlotArrow>> arrows = slot_arrows(grid);
  return Layout{std::move(grid), std::move(arrows), std::move(keys), std::move(brackets)};
}

std::vector<std::optional<SlotArrow>> slot_arrows(const Grid& grid) {
  std::vector<std::optional<SlotArrow>> arrows(grid.size());
  // Downwards, so that the leg from a passing chord to the resolution
  // replaces the passing chord's own arrow. An arrow leads forward, mostly a
  // slot or two: its ends are searched for from the slot it leaves.
  for (std::size_t i = grid.size(); i-- > 0;) {
    if (grid[i].chord == nullptr) continue;  // a continuation piece has no arrow
    std::visit(overloaded{
                   [](const arrow::NoArrow&) {},
                   [&](const arrow::Resolve& a) {
                     if (const auto target = slot_at(grid, a.target, i)) {
                       arrows[i] = SlotArrow{ArrowStyle::Solid, *target};
                     }
                   },
                   [&](const arrow::SubResolve& a) {
                     if (const auto target = slot_at(grid, a.target, i)) {
                       arrows[i] = SlotArrow{ArrowStyle::Dotted, *target};
                     }
                   },
                   [&](const arrow::PassResolve& a) {
                     const auto passing = slot_at(grid, a.passing, i);
                     if (!passing) return;
                     arrows[i] = SlotArrow{ArrowStyle::ToPassing, *passing};
                     // A passing chord of no duration shares its time, and so
                     // its index, with the resolution: there is no second leg
                     // to draw, and an arrow from a slot to itself would never
                     // end.
                     const auto target = slot_at(grid, a.target, i);
                     if (target && *target > *passing) {
                       arrows[*passing] = SlotArrow{ArrowStyle::FromPassing, *target};
                     }
                   },
               },
               grid[i].chord->arrow);
  }
  return arrows;
}

// The regions and the brackets come in time order: each is searched for
// from the slot where the one before it was found.
std::vector<SlotKey> slot_keys(const std::vector<AnnotatedRegion>& regions, const Grid& grid) {
  std::vector<SlotKey> keys;
  keys.reserve(regions.size());
  std::size_t from = 0;
  for (const AnnotatedRegion& region : regions) {
    if (const auto slot = slot_at(grid, region_start(region), from)) {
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
    if (const auto five = slot_at(grid, b.five, from)) marks.push_back(SlotBracket{b.kind, *two, *five});
  }
  return one_per_slot(std::move(marks), &SlotBracket::two);
}

}  // namespace sorvo::render
