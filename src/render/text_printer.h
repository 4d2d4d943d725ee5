// Printing a layout as fixed-width text: each slot gets a column as wide as
// its widest text and a gap after it, the bars are packed greedily into
// lines, and each line is printed as one block of five rows (keys, arrows,
// labels, chords, brackets) and an empty line. Only one line's text is made
// at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/layout.h"

namespace sorvo::render {

// Columns of bar widths per printed line; every row adds a 2-column prefix.
inline constexpr int line_limit = 78;

// What one slot prints on its line, and the room it takes. Its chord name
// and key name are kept in its line's text, one after the other, so that a
// column holds no string of its own.
struct Column {
  int slot;
  std::size_t text_at;  // where its chord name starts in the line's text
  int name_size;        // of the chord's name, or of "/" for a continuation piece
  int key_size;         // of the name of the key region starting here; 0 if none
  std::string_view label;
  std::optional<SlotArrow> arrow;
  std::optional<SlotBracket> bracket;  // starting here
  bool ends_bar;
  int width;  // of the widest text
  int gap;    // after the column
};

// The columns of one printed line and the text that holds their names.
struct Line {
  std::span<const Column> columns;
  std::string_view text;

  std::string_view name(const Column& column) const {
    return text.substr(column.text_at, static_cast<std::size_t>(column.name_size));
  }
  std::string_view key(const Column& column) const {
    return text.substr(column.text_at + static_cast<std::size_t>(column.name_size),
                       static_cast<std::size_t>(column.key_size));
  }
};

// The widest of the column's texts (a key name without its colon).
int column_width(std::string_view name, std::string_view label, std::string_view key);
// Room for " | " after the last slot of a bar, one blank otherwise; widened
// so that an arrow to the next slot shows.
int gap_width(bool ends_bar, const std::optional<SlotArrow>& arrow, int slot, int width);

// Greedy line packing: a bar joins the current line while the line stays
// within the limit; a line holding no bar yet takes a bar of any width.
class LinePacking {
 public:
  explicit LinePacking(int limit = line_limit) : limit_(limit) {}
  // Whether the next bar, of this width, starts a new line; the bar is then
  // counted on its line.
  bool starts_new_line(int bar_width);

 private:
  int limit_;
  int width_ = 0;
  bool empty_ = true;
};

// Each appends one row of the line's columns, newline included, to text.
// The arrows and brackets rows take the arrow or bracket still open from the
// line before and return the one still open at the end of this line.
void print_keys_row(std::string& text, const Line& line);
std::optional<SlotArrow> print_arrows_row(std::string& text, std::span<const Column> line,
                                          std::optional<SlotArrow> carried);
void print_labels_row(std::string& text, std::span<const Column> line);
void print_chords_row(std::string& text, const Line& line);
std::optional<SlotBracket> print_brackets_row(std::string& text, std::span<const Column> line,
                                              std::optional<SlotBracket> carried);

// Receives the printed text one block at a time, in order.
using BlockSink = std::function<void(const std::string& block)>;

// The text printed under a chord's name: its label, made from its reading.
std::string_view chord_label(const AnalysedChord& chord);
using LabelOf = std::function<std::string_view(const AnalysedChord& chord)>;

// Prints the analysis text of one chart: per line, the keys, arrows, labels,
// chords and brackets rows and an empty line, each such block handed to
// write_block as soon as it is made. A layout without slots gives no block.
// Nothing here fails: only write_block may throw. The labels row prints
// label_of each chord (the tests of the printing give texts of their own).
void print_layout(const Layout& layout, const BlockSink& write_block, const LabelOf& label_of = chord_label);

}  // namespace sorvo::render
