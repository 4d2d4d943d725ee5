// Text rendering: the annotated regions are laid on a grid of 4-beat bars cut
// into equal slots, turned into five parallel rows, and printed as
// fixed-width text.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "annotation/annotate.h"
#include "chords/chord.h"
#include "theory/rational.h"

namespace sorvo::output {

// ---- The time grid -------------------------------------------------------

// One printed column. A continuation piece ("/", no label, no arrow) stands
// for the part of a chord after a bar line or after an equal-piece cut; only
// a chord's first piece carries its name, label and arrow.
struct Slot {
  Rational t;
  Rational d;
  std::string name;
  std::string label;
  Arrow arrow;
  friend bool operator==(const Slot&, const Slot&) = default;
};

// Where a key region starts.
struct KeyCenter {
  std::string key;
  Rational t;
  friend bool operator==(const KeyCenter&, const KeyCenter&) = default;
};

// Dom: the II's root lies a perfect fifth above the V's; Sub: any other II-V.
enum class BracketKind { Dom, Sub };

// One II-V group, by the start times of its II and its V.
struct Bracket {
  BracketKind kind;
  Rational two;
  Rational five;
  friend bool operator==(const Bracket&, const Bracket&) = default;
};

// A slot's start time -> the slot's index.
using TimestampMap = std::map<Rational, int>;

// Where an element, or the first of a non-empty list of elements, starts.
// start_time_ael throws Not_found for an empty list.
Rational start_time(const AnnotatedElement& element);
Rational start_time_ael(const std::vector<AnnotatedElement>& elements);
std::vector<KeyCenter> key_centers(const std::vector<AnnotatedRegion>& regions);

bool is_dom_twofive(const Chord& two, const Chord& five);
// The II-V brackets, in time order. A TwoFive of any other shape than
// (Chord, Chord) or (Chord, PassingChord ending in a Chord) throws Failure
// "TwoFive contains non-Chord and non-PassingChord variant".
std::vector<Bracket> twofive(const AnnotatedElement& element);
std::vector<Bracket> twofive_ael(const std::vector<AnnotatedElement>& elements);
std::vector<Bracket> twofives(const std::vector<AnnotatedRegion>& regions);

// One slot per chord, in time order.
std::vector<Slot> serialize(const AnnotatedElement& element);
std::vector<Slot> serialize_ael(const std::vector<AnnotatedElement>& elements);
std::vector<Slot> serialize_part(const std::vector<AnnotatedRegion>& regions);

// Cuts every slot that crosses a multiple of 4 beats at the bar line.
std::vector<Slot> bar_partition(const std::vector<Slot>& slots);
// gcd(...gcd(gcd(4, d1), d2)..., dn): 1, 2 or 4 for a complete bar.
Rational gcd_of_durations(const std::vector<Slot>& slots);
// One complete bar, in time order, cut into pieces of equal length.
std::vector<Slot> bar_equalize(const std::vector<Slot>& bar);
// The grid: every complete 4-beat bar equalised; an unfinished last bar is
// dropped.
std::vector<Slot> beat_equalize(const std::vector<Slot>& slots);

// Where two slots start together (after a chord of no duration), the later
// one wins.
TimestampMap timestamp_map(const std::vector<Slot>& grid);
// The index of the slot that starts at t; none for a time in the dropped
// unfinished last bar.
std::optional<int> slot_at(const TimestampMap& map, Rational t);

// ---- The layout rows -----------------------------------------------------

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
Layout dvi_output(const std::vector<AnnotatedRegion>& regions);

std::vector<ChordText> gen_chords(const std::vector<Slot>& grid);
std::vector<bool> gen_barlines(const std::vector<Slot>& grid);
std::vector<std::optional<SlotArrow>> gen_arrows(const std::vector<Slot>& grid,
                                                 const TimestampMap& map);
std::vector<std::optional<std::string>> gen_keys(const std::vector<KeyCenter>& centers,
                                                 const TimestampMap& map, int n);
std::vector<std::optional<SlotBracket>> gen_brackets(const std::vector<Bracket>& brackets,
                                                     const TimestampMap& map, int n);

// ---- Printing ------------------------------------------------------------

// Columns of bar widths per printed line; every row adds a 2-column prefix.
inline constexpr int line_limit = 78;

// A bar of slots [first, last] and the columns it takes, gaps included.
struct BarSpan {
  int first;
  int last;
  int width;
  friend bool operator==(const BarSpan&, const BarSpan&) = default;
};

// The slots [first, last] printed on one line, always whole bars.
struct LineSpan {
  int first;
  int last;
  friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// The width of each slot's column, and of the gap after it.
std::vector<int> gen_dots(const std::vector<ChordText>& chords,
                          const std::vector<std::optional<std::string>>& keys);
std::vector<int> gen_spaces(const std::vector<bool>& barlines,
                            const std::vector<std::optional<SlotArrow>>& arrows,
                            const std::vector<int>& dots);
std::vector<BarSpan> gen_bars(const std::vector<int>& dots, const std::vector<int>& spaces,
                              const std::vector<bool>& barlines);
// Greedy: a bar joins the current line while the line stays within the
// limit; a line holding no bar yet takes a bar of any width.
std::vector<LineSpan> gen_lines(const std::vector<BarSpan>& bars, int limit = line_limit);

// Each appends one row of the line, newline included, to text. The arrows
// and brackets rows take the arrow or bracket still open from the line
// before and return the one still open at the end of this line.
void output_keys(std::string& text, const std::vector<std::optional<std::string>>& keys,
                 LineSpan line, const std::vector<int>& dots, const std::vector<int>& spaces);
std::optional<SlotArrow> output_arrows(std::string& text,
                                       const std::vector<std::optional<SlotArrow>>& arrows,
                                       std::optional<SlotArrow> carried, LineSpan line,
                                       const std::vector<int>& dots,
                                       const std::vector<int>& spaces);
void output_annotations(std::string& text, const std::vector<ChordText>& chords, LineSpan line,
                        const std::vector<int>& dots, const std::vector<int>& spaces);
void output_chords(std::string& text, const std::vector<ChordText>& chords, LineSpan line,
                   const std::vector<int>& dots, const std::vector<int>& spaces,
                   const std::vector<bool>& barlines);
std::optional<SlotBracket> output_brackets(std::string& text,
                                           const std::vector<std::optional<SlotBracket>>& brackets,
                                           std::optional<SlotBracket> carried, LineSpan line,
                                           const std::vector<int>& dots,
                                           const std::vector<int>& spaces);

// The analysis text of one chart: per line, the keys, arrows, labels, chords
// and brackets rows and an empty line. The rows must all have the same
// length; empty rows give no text.
std::string text_output(const std::vector<ChordText>& chords, const std::vector<bool>& barlines,
                        const std::vector<std::optional<SlotArrow>>& arrows,
                        const std::vector<std::optional<std::string>>& keys,
                        const std::vector<std::optional<SlotBracket>>& brackets);

}  // namespace sorvo::output
