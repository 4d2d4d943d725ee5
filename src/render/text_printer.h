// Printing a layout as fixed-width text: each slot gets a column as wide as
// its widest text and a gap after it, the bars are packed greedily into
// lines, and each line is printed as one block of five rows (keys, arrows,
// labels, chords, brackets) and an empty line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/layout.h"

namespace sorvo::render {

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
std::vector<int> column_widths(const std::vector<ChordText>& chords,
                               const std::vector<std::optional<std::string>>& keys);
std::vector<int> gap_widths(const std::vector<bool>& barlines,
                            const std::vector<std::optional<SlotArrow>>& arrows,
                            const std::vector<int>& widths);
std::vector<BarSpan> bars_of(const std::vector<int>& widths, const std::vector<int>& gaps,
                             const std::vector<bool>& barlines);
// Greedy: a bar joins the current line while the line stays within the
// limit; a line holding no bar yet takes a bar of any width.
std::vector<LineSpan> lines_of(const std::vector<BarSpan>& bars, int limit = line_limit);

// Each appends one row of the line, newline included, to text. The arrows
// and brackets rows take the arrow or bracket still open from the line
// before and return the one still open at the end of this line.
void print_keys_row(std::string& text, const std::vector<std::optional<std::string>>& keys,
                    LineSpan line, const std::vector<int>& widths, const std::vector<int>& gaps);
std::optional<SlotArrow> print_arrows_row(std::string& text,
                                          const std::vector<std::optional<SlotArrow>>& arrows,
                                          std::optional<SlotArrow> carried, LineSpan line,
                                          const std::vector<int>& widths,
                                          const std::vector<int>& gaps);
void print_labels_row(std::string& text, const std::vector<ChordText>& chords, LineSpan line,
                      const std::vector<int>& widths, const std::vector<int>& gaps);
void print_chords_row(std::string& text, const std::vector<ChordText>& chords, LineSpan line,
                      const std::vector<int>& widths, const std::vector<int>& gaps,
                      const std::vector<bool>& barlines);
std::optional<SlotBracket> print_brackets_row(
    std::string& text, const std::vector<std::optional<SlotBracket>>& brackets,
    std::optional<SlotBracket> carried, LineSpan line, const std::vector<int>& widths,
    const std::vector<int>& gaps);

// Receives the printed text one block at a time, in order.
using BlockSink = std::function<void(const std::string& block)>;

// Prints the analysis text of one chart: per line, the keys, arrows, labels,
// chords and brackets rows and an empty line, each such block handed to
// write_block as soon as it is made. The rows must all have the same length;
// empty rows give no block. Nothing here fails: only write_block may throw.
void print_layout(const Layout& layout, const BlockSink& write_block);

}  // namespace sorvo::render
