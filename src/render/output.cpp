#include "render/output.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "theory/utils.h"
#include "theory/visitor.h"

namespace sorvo::output {
namespace {

// The grid always counts in 4-beat bars, whatever the chart's meter.
constexpr std::int64_t bar_beats = 4;

// Gap widths: room for " | " before a bar line, one blank otherwise.
constexpr int barline_gap = 3;
constexpr int plain_gap = 1;

template <typename T>
void append(std::vector<T>& to, const std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// The results of f over the items, concatenated in order.
template <typename T, typename Item, typename F>
std::vector<T> concat_map(const std::vector<Item>& items, F f) {
  std::vector<T> out;
  for (const Item& item : items) append(out, f(item));
  return out;
}

// Emits the first `length` beats of the slot and leaves the slot as the
// continuation piece that holds the rest.
void emit_head(std::vector<Slot>& out, Slot& slot, Rational length) {
  Slot head = slot;
  head.d = length;
  out.push_back(head);
  slot = Slot{slot.t + length, slot.d - length, "/", "", arrow::NoArrow{}};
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

}  // namespace

// ---- The time grid -------------------------------------------------------

Rational start_time(const AnnotatedElement& element) { return first_chord(element).start; }

Rational start_time_ael(const std::vector<AnnotatedElement>& elements) {
  if (elements.empty()) throw Not_found();
  return start_time(elements.front());
}

std::vector<KeyCenter> key_centers(const std::vector<AnnotatedRegion>& regions) {
  std::vector<KeyCenter> centers;
  for (const AnnotatedRegion& region : regions) {
    centers.push_back(KeyCenter{region.key.name(), start_time_ael(region.elements)});
  }
  return centers;
}

bool is_dom_twofive(const Chord& two, const Chord& five) {
  return two.root().sub_note(five.root()).equiv(Interval::perfect_fifth());
}

std::vector<Bracket> twofive(const AnnotatedElement& element) {
  using Brackets = std::vector<Bracket>;
  return std::visit(overloaded{
                        [](const AnnotatedElement::Chord&) { return Brackets{}; },
                        // A turnaround is never searched for II-Vs.
                        [](const AnnotatedElement::Turnaround&) { return Brackets{}; },
                        [](const AnnotatedElement::TwoFive& g) { return Brackets{twofive_bracket(g)}; },
                        [](const AnnotatedElement::DominantChain& g) { return twofive_ael(g.members); },
                        [](const AnnotatedElement::PassingChord&) { return Brackets{}; },
                    },
                    element.node());
}

std::vector<Bracket> twofive_ael(const std::vector<AnnotatedElement>& elements) {
  return concat_map<Bracket>(elements, twofive);
}

std::vector<Bracket> twofives(const std::vector<AnnotatedRegion>& regions) {
  return concat_map<Bracket>(regions,
                             [](const AnnotatedRegion& r) { return twofive_ael(r.elements); });
}

std::vector<Slot> serialize(const AnnotatedElement& element) {
  std::vector<Slot> slots;
  for_each_chord(element, [&](const AnnotatedChord& c) {
    slots.push_back(Slot{c.start, c.duration, c.chord.to_string(), c.label, c.arrow});
  });
  return slots;
}

std::vector<Slot> serialize_ael(const std::vector<AnnotatedElement>& elements) {
  return concat_map<Slot>(elements, serialize);
}

std::vector<Slot> serialize_part(const std::vector<AnnotatedRegion>& regions) {
  return concat_map<Slot>(regions,
                          [](const AnnotatedRegion& r) { return serialize_ael(r.elements); });
}

std::vector<Slot> bar_partition(const std::vector<Slot>& slots) {
  const Rational bar = bar_beats;
  std::vector<Slot> out;
  Rational used = 0;  // beats of the current bar already taken
  for (Slot slot : slots) {
    while (used + slot.d > bar) {
      emit_head(out, slot, bar - used);
      used = 0;
    }
    out.push_back(slot);
    used += slot.d;
    if (used == bar) used = 0;
  }
  return out;
}

Rational gcd_of_durations(const std::vector<Slot>& slots) {
  Rational g = bar_beats;
  for (const Slot& slot : slots) g = gcd(g, slot.d);
  return g;
}

std::vector<Slot> bar_equalize(const std::vector<Slot>& bar) {
  const Rational piece = gcd_of_durations(bar);
  std::vector<Slot> out;
  for (Slot slot : bar) {
    while (slot.d > piece) emit_head(out, slot, piece);
    out.push_back(slot);
  }
  return out;
}

std::vector<Slot> beat_equalize(const std::vector<Slot>& slots) {
  const Rational full = bar_beats;
  std::vector<Slot> grid;
  std::vector<Slot> bar;
  Rational used = 0;
  for (const Slot& slot : slots) {
    bar.push_back(slot);
    used += slot.d;
    if (used == full) {
      append(grid, bar_equalize(bar));
      bar.clear();
      used = 0;
    }
  }
  return grid;  // the slots of an unfinished last bar get no column
}

TimestampMap timestamp_map(const std::vector<Slot>& grid) {
  TimestampMap map;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    map.insert_or_assign(grid[i].t, static_cast<int>(i));
  }
  return map;
}

std::optional<int> slot_at(const TimestampMap& map, Rational t) {
  const auto found = map.find(t);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

// ---- The layout rows -----------------------------------------------------

Layout dvi_output(const std::vector<AnnotatedRegion>& regions) {
  const std::vector<Slot> grid = beat_equalize(bar_partition(serialize_part(regions)));
  // With no slot there is no last column to carry the closing bar line.
  if (grid.empty()) throw Failure("Chart is shorter than one 4-beat bar");
  const std::vector<KeyCenter> centers = key_centers(regions);
  const std::vector<Bracket> brackets = twofives(regions);
  const TimestampMap map = timestamp_map(grid);
  const int n = static_cast<int>(grid.size());
  return Layout{gen_chords(grid), gen_barlines(grid), gen_arrows(grid, map),
                gen_keys(centers, map, n), gen_brackets(brackets, map, n)};
}

std::vector<ChordText> gen_chords(const std::vector<Slot>& grid) {
  std::vector<ChordText> chords;
  for (const Slot& slot : grid) chords.push_back(ChordText{slot.name, slot.label});
  return chords;
}

std::vector<bool> gen_barlines(const std::vector<Slot>& grid) {
  std::vector<bool> barlines;
  for (const Slot& slot : grid) barlines.push_back(mod(slot.t, bar_beats) == 0);
  return barlines;
}

std::vector<std::optional<SlotArrow>> gen_arrows(const std::vector<Slot>& grid,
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

std::vector<std::optional<std::string>> gen_keys(const std::vector<KeyCenter>& centers,
                                                 const TimestampMap& map, int n) {
  std::vector<std::optional<std::string>> keys(n);
  for (const KeyCenter& center : centers) {
    if (const auto slot = slot_at(map, center.t)) keys[*slot] = center.key;
  }
  return keys;
}

std::vector<std::optional<SlotBracket>> gen_brackets(const std::vector<Bracket>& brackets,
                                                     const TimestampMap& map, int n) {
  std::vector<std::optional<SlotBracket>> entries(n);
  for (const Bracket& b : brackets) {
    const auto two = slot_at(map, b.two);
    const auto five = slot_at(map, b.five);
    if (two && five) entries[*two] = SlotBracket{b.kind, *five};
  }
  return entries;
}

// ---- Printing ------------------------------------------------------------

namespace {

int length(const std::string& text) { return static_cast<int>(text.size()); }

// Fills as "%-*s" does: a longer text is printed whole, never cut.
void put_padded(std::string& text, const std::string& field, int width) {
  text += field;
  text.append(static_cast<std::size_t>(std::max(width - length(field), 0)), ' ');
}

void put_run(std::string& text, int count, char c) {
  text.append(static_cast<std::size_t>(std::max(count, 0)), c);
}

// The closing bar line follows slot i.
bool ends_bar(const std::vector<bool>& barlines, int i) {
  return i + 1 == static_cast<int>(barlines.size()) || barlines[i + 1];
}

// The gap after slot i within the line; the arrows and brackets rows stop one
// column short of the closing bar line's trailing blank.
int row_gap(const std::vector<int>& spaces, int i, LineSpan line) {
  return i == line.last ? spaces[i] - 1 : spaces[i];
}

char arrow_fill(ArrowStyle style) {
  switch (style) {
    case ArrowStyle::Solid:
    case ArrowStyle::ToPassing:
      return '-';
    case ArrowStyle::Dotted:
    case ArrowStyle::FromPassing:
      return '.';
  }
  return ' ';
}

char bracket_fill(BracketKind kind) { return kind == BracketKind::Dom ? '_' : '.'; }

// The gap before the arrow's target, widened so that the arrow shows.
int arrow_gap(ArrowStyle style, int gap, int dots) {
  switch (style) {
    case ArrowStyle::Solid:
    case ArrowStyle::Dotted:
      return 3;  // "-->"
    case ArrowStyle::ToPassing:
      return std::max(gap, 2);
    case ArrowStyle::FromPassing:
      return std::max(gap, 4 - dots);  // colon, dots and head take 4 at least
  }
  return gap;
}

// The 2-column prefix of the arrows row; an arrow whose target starts the
// line ends here, with a head only for the one-leg styles.
void put_arrow_prefix(std::string& text, std::optional<SlotArrow>& open, int first) {
  if (!open) {
    text += "  ";
    return;
  }
  const char fill = arrow_fill(open->style);
  const bool ends = open->target == first;
  const bool head = ends && (open->style == ArrowStyle::Solid || open->style == ArrowStyle::Dotted);
  text += fill;
  text += head ? '>' : fill;
  if (ends) open.reset();
}

// The column of slot i in the arrows row; it may open the slot's own arrow.
void put_arrow_column(std::string& text, std::optional<SlotArrow>& open,
                      const std::optional<SlotArrow>& own, int width) {
  if (open) {
    put_run(text, width, arrow_fill(open->style));
    return;
  }
  open = own;
  if (open && open->style == ArrowStyle::FromPassing) {
    text += ':';
    put_run(text, width - 1, '.');
  } else {
    put_run(text, width, ' ');  // the other arrows start in the gap
  }
}

// The gap after slot i in the arrows row; an arrow whose target is the next
// slot of the line ends here, with a head unless it leads to a passing chord.
void put_arrow_gap(std::string& text, std::optional<SlotArrow>& open, int i, int gap,
                   LineSpan line) {
  if (!open) {
    put_run(text, gap, ' ');
    return;
  }
  const bool ends = i != line.last && open->target == i + 1;
  const bool head = ends && open->style != ArrowStyle::ToPassing;
  put_run(text, head ? gap - 1 : gap, arrow_fill(open->style));
  if (head) text += '>';
  if (ends) open.reset();
}

// The column of slot i in the brackets row. The bracket that ends at a slot
// is the only one looked at there.
void put_bracket_column(std::string& text, std::optional<SlotBracket>& open,
                        const std::optional<SlotBracket>& own, int i, int width) {
  if (open && open->five == i) {
    put_padded(text, "/", width);
    open.reset();
  } else if (open) {
    put_run(text, width, bracket_fill(open->kind));
  } else if (own) {
    open = own;
    text += '\\';
    put_run(text, width - 1, bracket_fill(open->kind));
  } else {
    put_run(text, width, ' ');
  }
}

}  // namespace

std::vector<int> gen_dots(const std::vector<ChordText>& chords,
                          const std::vector<std::optional<std::string>>& keys) {
  std::vector<int> dots;
  for (std::size_t i = 0; i < chords.size(); ++i) {
    int width = std::max(length(chords[i].name), length(chords[i].label));
    if (keys[i]) width = std::max(width, length(*keys[i]));
    dots.push_back(width);
  }
  return dots;
}

std::vector<int> gen_spaces(const std::vector<bool>& barlines,
                            const std::vector<std::optional<SlotArrow>>& arrows,
                            const std::vector<int>& dots) {
  const int n = static_cast<int>(dots.size());
  std::vector<int> spaces;
  for (int i = 0; i < n; ++i) {
    int gap = i + 1 < n && barlines[i + 1] ? barline_gap : plain_gap;
    if (arrows[i] && arrows[i]->target == i + 1) gap = arrow_gap(arrows[i]->style, gap, dots[i]);
    spaces.push_back(gap);
  }
  if (n > 0) spaces[n - 1] = barline_gap;  // room for the closing bar line
  return spaces;
}

std::vector<BarSpan> gen_bars(const std::vector<int>& dots, const std::vector<int>& spaces,
                              const std::vector<bool>& barlines) {
  std::vector<BarSpan> bars;
  int first = 0;
  int width = 0;
  for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
    width += dots[i] + spaces[i];
    if (ends_bar(barlines, i)) {
      bars.push_back(BarSpan{first, i, width});
      first = i + 1;
      width = 0;
    }
  }
  return bars;
}

std::vector<LineSpan> gen_lines(const std::vector<BarSpan>& bars, int limit) {
  std::vector<LineSpan> lines;
  std::optional<LineSpan> line;
  int width = 0;
  for (const BarSpan& bar : bars) {
    if (line && width + bar.width <= limit) {
      line->last = bar.last;
      width += bar.width;
    } else {
      if (line) lines.push_back(*line);
      line = LineSpan{bar.first, bar.last};
      width = bar.width;
    }
  }
  if (line) lines.push_back(*line);
  return lines;
}

void output_keys(std::string& text, const std::vector<std::optional<std::string>>& keys,
                 LineSpan line, const std::vector<int>& dots, const std::vector<int>& spaces) {
  // One column less of prefix, so that a key name stands one column left of
  // its chord name.
  text += ' ';
  for (int i = line.first; i <= line.last; ++i) {
    put_padded(text, keys[i] ? *keys[i] + ":" : "", dots[i]);
    put_run(text, spaces[i], ' ');
  }
  text += '\n';
}

std::optional<SlotArrow> output_arrows(std::string& text,
                                       const std::vector<std::optional<SlotArrow>>& arrows,
                                       std::optional<SlotArrow> carried, LineSpan line,
                                       const std::vector<int>& dots,
                                       const std::vector<int>& spaces) {
  std::optional<SlotArrow> open = carried;
  put_arrow_prefix(text, open, line.first);
  for (int i = line.first; i <= line.last; ++i) {
    put_arrow_column(text, open, arrows[i], dots[i]);
    put_arrow_gap(text, open, i, row_gap(spaces, i, line), line);
  }
  text += '\n';
  return open;
}

void output_annotations(std::string& text, const std::vector<ChordText>& chords, LineSpan line,
                        const std::vector<int>& dots, const std::vector<int>& spaces) {
  text += "  ";
  for (int i = line.first; i <= line.last; ++i) {
    put_padded(text, chords[i].label, dots[i]);
    put_run(text, spaces[i], ' ');
  }
  text += '\n';
}

void output_chords(std::string& text, const std::vector<ChordText>& chords, LineSpan line,
                   const std::vector<int>& dots, const std::vector<int>& spaces,
                   const std::vector<bool>& barlines) {
  text += "| ";
  for (int i = line.first; i <= line.last; ++i) {
    put_padded(text, chords[i].name, dots[i]);
    put_padded(text, ends_bar(barlines, i) ? " |" : "", spaces[i]);
  }
  text += '\n';
}

std::optional<SlotBracket> output_brackets(std::string& text,
                                           const std::vector<std::optional<SlotBracket>>& brackets,
                                           std::optional<SlotBracket> carried, LineSpan line,
                                           const std::vector<int>& dots,
                                           const std::vector<int>& spaces) {
  std::optional<SlotBracket> open = carried;
  put_run(text, 2, open ? bracket_fill(open->kind) : ' ');
  for (int i = line.first; i <= line.last; ++i) {
    put_bracket_column(text, open, brackets[i], i, dots[i]);
    put_run(text, row_gap(spaces, i, line), open ? bracket_fill(open->kind) : ' ');
  }
  text += '\n';
  return open;
}

std::string text_output(const std::vector<ChordText>& chords, const std::vector<bool>& barlines,
                        const std::vector<std::optional<SlotArrow>>& arrows,
                        const std::vector<std::optional<std::string>>& keys,
                        const std::vector<std::optional<SlotBracket>>& brackets) {
  const std::vector<int> dots = gen_dots(chords, keys);
  const std::vector<int> spaces = gen_spaces(barlines, arrows, dots);
  const std::vector<LineSpan> lines = gen_lines(gen_bars(dots, spaces, barlines));
  std::string text;
  std::optional<SlotArrow> arrow;
  std::optional<SlotBracket> bracket;
  for (const LineSpan& line : lines) {
    output_keys(text, keys, line, dots, spaces);
    arrow = output_arrows(text, arrows, arrow, line, dots, spaces);
    output_annotations(text, chords, line, dots, spaces);
    output_chords(text, chords, line, dots, spaces, barlines);
    bracket = output_brackets(text, brackets, bracket, line, dots, spaces);
    text += '\n';
  }
  return text;
}

}  // namespace sorvo::output
