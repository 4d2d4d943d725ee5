#include "render/text_printer.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace sorvo::render {

namespace {

// Gap widths: room for " | " before a bar line, one blank otherwise.
constexpr int barline_gap = 3;
constexpr int plain_gap = 1;

int length(std::string_view text) { return static_cast<int>(text.size()); }

// Fills as "%-*s" does: a longer text is printed whole, never cut.
void put_padded(std::string& text, std::string_view field, int width) {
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
int row_gap(const std::vector<int>& gaps, int i, LineSpan line) {
  return i == line.last ? gaps[i] - 1 : gaps[i];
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
int arrow_gap(ArrowStyle style, int gap, int width) {
  switch (style) {
    case ArrowStyle::Solid:
    case ArrowStyle::Dotted:
      return 3;  // "-->"
    case ArrowStyle::ToPassing:
      return std::max(gap, 2);
    case ArrowStyle::FromPassing:
      return std::max(gap, 4 - width);  // colon, dots and head take 4 at least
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

std::vector<int> column_widths(const std::vector<ChordText>& chords,
                               const std::vector<std::optional<std::string>>& keys) {
  std::vector<int> widths;
  for (std::size_t i = 0; i < chords.size(); ++i) {
    int width = std::max(length(chords[i].name), length(chords[i].label));
    if (keys[i]) width = std::max(width, length(*keys[i]));
    widths.push_back(width);
  }
  return widths;
}

std::vector<int> gap_widths(const std::vector<bool>& barlines,
                            const std::vector<std::optional<SlotArrow>>& arrows,
                            const std::vector<int>& widths) {
  const int n = static_cast<int>(widths.size());
  std::vector<int> gaps;
  for (int i = 0; i < n; ++i) {
    int gap = i + 1 < n && barlines[i + 1] ? barline_gap : plain_gap;
    if (arrows[i] && arrows[i]->target == i + 1) gap = arrow_gap(arrows[i]->style, gap, widths[i]);
    gaps.push_back(gap);
  }
  if (n > 0) gaps[n - 1] = barline_gap;  // room for the closing bar line
  return gaps;
}

std::vector<BarSpan> bars_of(const std::vector<int>& widths, const std::vector<int>& gaps,
                             const std::vector<bool>& barlines) {
  std::vector<BarSpan> bars;
  int first = 0;
  int width = 0;
  for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
    width += widths[i] + gaps[i];
    if (ends_bar(barlines, i)) {
      bars.push_back(BarSpan{first, i, width});
      first = i + 1;
      width = 0;
    }
  }
  return bars;
}

std::vector<LineSpan> lines_of(const std::vector<BarSpan>& bars, int limit) {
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

void print_keys_row(std::string& text, const std::vector<std::optional<std::string>>& keys,
                    LineSpan line, const std::vector<int>& widths, const std::vector<int>& gaps) {
  // One column less of prefix, so that a key name stands one column left of
  // its chord name.
  text += ' ';
  for (int i = line.first; i <= line.last; ++i) {
    if (keys[i]) {
      put_padded(text, *keys[i] + ":", widths[i]);
    } else {
      put_run(text, widths[i], ' ');
    }
    put_run(text, gaps[i], ' ');
  }
  text += '\n';
}

std::optional<SlotArrow> print_arrows_row(std::string& text,
                                          const std::vector<std::optional<SlotArrow>>& arrows,
                                          std::optional<SlotArrow> carried, LineSpan line,
                                          const std::vector<int>& widths,
                                          const std::vector<int>& gaps) {
  std::optional<SlotArrow> open = carried;
  put_arrow_prefix(text, open, line.first);
  for (int i = line.first; i <= line.last; ++i) {
    put_arrow_column(text, open, arrows[i], widths[i]);
    put_arrow_gap(text, open, i, row_gap(gaps, i, line), line);
  }
  text += '\n';
  return open;
}

void print_labels_row(std::string& text, const std::vector<ChordText>& chords, LineSpan line,
                      const std::vector<int>& widths, const std::vector<int>& gaps) {
  text += "  ";
  for (int i = line.first; i <= line.last; ++i) {
    put_padded(text, chords[i].label, widths[i]);
    put_run(text, gaps[i], ' ');
  }
  text += '\n';
}

void print_chords_row(std::string& text, const std::vector<ChordText>& chords, LineSpan line,
                      const std::vector<int>& widths, const std::vector<int>& gaps,
                      const std::vector<bool>& barlines) {
  text += "| ";
  for (int i = line.first; i <= line.last; ++i) {
    put_padded(text, chords[i].name, widths[i]);
    put_padded(text, ends_bar(barlines, i) ? " |" : "", gaps[i]);
  }
  text += '\n';
}

std::optional<SlotBracket> print_brackets_row(
    std::string& text, const std::vector<std::optional<SlotBracket>>& brackets,
    std::optional<SlotBracket> carried, LineSpan line, const std::vector<int>& widths,
    const std::vector<int>& gaps) {
  std::optional<SlotBracket> open = carried;
  put_run(text, 2, open ? bracket_fill(open->kind) : ' ');
  for (int i = line.first; i <= line.last; ++i) {
    put_bracket_column(text, open, brackets[i], i, widths[i]);
    put_run(text, row_gap(gaps, i, line), open ? bracket_fill(open->kind) : ' ');
  }
  text += '\n';
  return open;
}

void print_layout(const Layout& layout, const BlockSink& write_block) {
  const std::vector<int> widths = column_widths(layout.chords, layout.keys);
  const std::vector<int> gaps = gap_widths(layout.barlines, layout.arrows, widths);
  const std::vector<LineSpan> lines = lines_of(bars_of(widths, gaps, layout.barlines));
  std::optional<SlotArrow> arrow;
  std::optional<SlotBracket> bracket;
  std::string block;  // one line's rows, its storage kept from line to line
  for (const LineSpan& line : lines) {
    block.clear();
    print_keys_row(block, layout.keys, line, widths, gaps);
    arrow = print_arrows_row(block, layout.arrows, arrow, line, widths, gaps);
    print_labels_row(block, layout.chords, line, widths, gaps);
    print_chords_row(block, layout.chords, line, widths, gaps, layout.barlines);
    bracket = print_brackets_row(block, layout.brackets, bracket, line, widths, gaps);
    block += '\n';
    write_block(block);
  }
}

}  // namespace sorvo::render
