#include "render/time_grid.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "structure/element.h"
#include "theory/errors.h"

namespace sorvo::render {
namespace {

// A chord's one slot, before any cutting.
Slot slot_of(const AnnotatedChord& c) {
  return Slot{c.start, c.duration, c.chord.to_string(), c.label, c.arrow};
}

// Emits the first `length` beats of the slot and leaves the slot as the
// continuation piece that holds the rest.
void emit_head(std::vector<Slot>& out, Slot& slot, Rational length) {
  Slot rest{slot.start + length, slot.duration - length, "/", "", arrow::NoArrow{}};
  slot.duration = length;
  out.push_back(std::move(slot));
  slot = std::move(rest);
}

// The V of a II-V is a chord, or the target reached through a passing chord.
const AnnotatedElement& five_chord(const AnnotatedElement& five) {
  if (const auto* p = five.get_if<AnnotatedElement::PassingChord>()) return p->target;
  return five;
}

Bracket twofive_bracket(const AnnotatedElement::TwoFive& group) {
  const auto* two = group.two.get_if<AnnotatedElement::Chord>();
  const auto* five = five_chord(group.five).get_if<AnnotatedElement::Chord>();
  if (two == nullptr || five == nullptr) {
    throw Failure("Twofive contains non-Chord and non-Passthru variant");
  }
  const BracketKind kind =
      is_dom_twofive(two->chord.chord, five->chord.chord) ? BracketKind::Dom : BracketKind::Sub;
  return Bracket{kind, two->chord.start, five->chord.start};
}

// Appends the element's brackets to out. Only a chain of dominants holds
// II-Vs inside it; the members of a turnaround and the chords of a
// passing-chord pair are not searched.
void add_brackets(std::vector<Bracket>& out, const AnnotatedElement& element) {
  if (const auto* group = element.get_if<AnnotatedElement::TwoFive>()) {
    out.push_back(twofive_bracket(*group));
  } else if (const auto* chain = element.get_if<AnnotatedElement::DominantChain>()) {
    for (const AnnotatedElement& member : chain->members) add_brackets(out, member);
  }
}

}  // namespace

Rational region_start(const AnnotatedRegion& region) {
  if (region.elements.empty()) throw Not_found();
  return first_chord(region.elements.front()).start;
}

std::vector<KeyCenter> key_centers(const std::vector<AnnotatedRegion>& regions) {
  std::vector<KeyCenter> centers;
  for (const AnnotatedRegion& region : regions) {
    centers.push_back(KeyCenter{region.key.name(), region_start(region)});
  }
  return centers;
}

bool is_dom_twofive(const Chord& two, const Chord& five) {
  return two.root().sub_note(five.root()).equiv(Interval::perfect_fifth());
}

std::vector<Bracket> brackets_of(const AnnotatedElement& element) {
  std::vector<Bracket> brackets;
  add_brackets(brackets, element);
  return brackets;
}

std::vector<Bracket> brackets_of(const std::vector<AnnotatedRegion>& regions) {
  std::vector<Bracket> brackets;
  for (const AnnotatedRegion& region : regions) {
    for (const AnnotatedElement& element : region.elements) add_brackets(brackets, element);
  }
  return brackets;
}

Rational equal_piece_length(const std::vector<Slot>& slots) {
  Rational g = bar_beats;
  for (const Slot& slot : slots) g = gcd(g, slot.duration);
  return g;
}

std::vector<Slot> cut_bar_into_equal_pieces(std::vector<Slot> bar) {
  const Rational piece = equal_piece_length(bar);
  std::vector<Slot> out;
  for (Slot& slot : bar) {
    while (slot.duration > piece) emit_head(out, slot, piece);
    out.push_back(std::move(slot));
  }
  return out;
}

namespace {

// Builds the grid one slot at a time, so that no copy of the whole chart's
// slots is kept on the way: each slot is cut at the bar lines it crosses, and
// each bar, once complete, into pieces of equal length. The slots of an
// unfinished last bar get no column.
class GridBuilder {
 public:
  void add(Slot slot) {
    while (used_ + slot.duration > bar_beats) {
      emit_head(bar_, slot, bar_beats - used_);
      used_ = bar_beats;
      close_full_bar();
    }
    used_ += slot.duration;
    bar_.push_back(std::move(slot));
    close_full_bar();
  }
  std::vector<Slot> take_grid() { return std::move(grid_); }

 private:
  void close_full_bar() {
    if (used_ != bar_beats) return;
    for (Slot& piece : cut_bar_into_equal_pieces(std::move(bar_))) grid_.push_back(std::move(piece));
    bar_.clear();  // valid but unspecified after the move: made empty again
    used_ = 0;
  }

  std::vector<Slot> grid_;
  std::vector<Slot> bar_;  // the slots of the bar being filled
  Rational used_ = 0;      // and the beats they take
};

}  // namespace

std::vector<Slot> grid_of(std::span<const Slot> slots) {
  GridBuilder grid;
  for (const Slot& slot : slots) grid.add(slot);
  return grid.take_grid();
}

std::vector<Slot> time_grid(const std::vector<AnnotatedRegion>& regions) {
  GridBuilder grid;
  for (const AnnotatedRegion& region : regions) {
    for (const AnnotatedElement& element : region.elements) {
      for_each_chord(element, [&](const AnnotatedChord& c) { grid.add(slot_of(c)); });
    }
  }
  return grid.take_grid();
}

TimestampMap timestamp_map(const std::vector<Slot>& grid) {
  TimestampMap map;
  map.reserve(grid.size());
  for (std::size_t i = 0; i < grid.size(); ++i) {
    const int index = static_cast<int>(i);
    if (!map.empty() && map.back().start == grid[i].start) {
      map.back().index = index;
    } else {
      map.push_back({grid[i].start, index});
    }
  }
  return map;
}

std::optional<int> slot_at(const TimestampMap& map, Rational t) {
  const auto found = std::ranges::lower_bound(map, t, {}, &SlotStart::start);
  if (found == map.end() || found->start != t) return std::nullopt;
  return found->index;
}

}  // namespace sorvo::render
