#include "render/text_printer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvo::render {

namespace {

// Gap widths: room for " | " before a bar line, one blank otherwise.
constexpr int barline_gap = 3;
constexpr int plain_gap = 1;

int length(std::string_view text) { return static_cast<int>(text.size()); }

// One row of a line, laid down as blanks and a newline and then written
// left to right: a run of blanks is only stepped over. Nothing may be
// appended to the text while the row is being written.
class Row {
 public:
  Row(std::string& text, int length)
      : text_(text), at_(text.size()), end_(text.size() + static_cast<std::size_t>(length)) {
    text.append(static_cast<std::size_t>(length), ' ');
    text += '\n';
  }

  void put(char c) { run(1, c); }
  void put(std::string_view field) {
    assert(at_ + field.size() <= end_);
    field.copy(&text_[at_], field.size());
    at_ += field.size();
  }
  // Fills as "%-*s" does: a longer text is printed whole, never cut.
  void put_padded(std::string_view field, int width) {
    put(field);
    run(width - length(field), ' ');
  }
  void run(int count, char c) {
    if (count <= 0) return;
    const auto n = static_cast<std::size_t>(count);
    assert(at_ + n <= end_);
    if (c != ' ') std::fill_n(&text_[at_], n, c);
    at_ += n;
  }

 private:
  std::string& text_;
  std::size_t at_;   // where the next character goes
  std::size_t end_;  // where the row's newline stands
};

// The columns' widths with their gaps.
int width_of(std::span<const Column> line) {
  int width = 0;
  for (const Column& column : line) width += column.width + column.gap;
  return width;
}

// The gap after a column within the line; the arrows and brackets rows stop
// one column short of the closing bar line's trailing blank.
int row_gap(const Column& column, bool last) { return last ? column.gap - 1 : column.gap; }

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

char bracket_fill(bool dotted) { return dotted ? '.' : '_'; }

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
void put_arrow_prefix(Row& row, std::optional<SlotArrow>& open, int first) {
  if (!open) {
    row.run(2, ' ');
    return;
  }
  const char fill = arrow_fill(open->style);
  const bool ends = open->target == first;
  const bool head = ends && (open->style == ArrowStyle::Solid || open->style == ArrowStyle::Dotted);
  row.put(fill);
  row.put(head ? '>' : fill);
  if (ends) open.reset();
}

// The column of slot i in the arrows row; it may open the slot's own arrow.
void put_arrow_column(Row& row, std::optional<SlotArrow>& open, const std::optional<SlotArrow>& own,
                      int width) {
  if (open) {
    row.run(width, arrow_fill(open->style));
    return;
  }
  open = own;
  if (open && open->style == ArrowStyle::FromPassing) {
    row.put(':');
    row.run(width - 1, '.');
  } else {
    row.run(width, ' ');  // the other arrows start in the gap
  }
}

// The gap after slot i in the arrows row; an arrow whose target is the next
// slot of the line ends here, with a head unless it leads to a passing chord.
void put_arrow_gap(Row& row, std::optional<SlotArrow>& open, int i, int gap, bool last) {
  if (!open) {
    row.run(gap, ' ');
    return;
  }
  const bool ends = !last && open->target == i + 1;
  const bool head = ends && open->style != ArrowStyle::ToPassing;
  row.run(head ? gap - 1 : gap, arrow_fill(open->style));
  if (head) row.put('>');
  if (ends) open.reset();
}

// The column of slot i in the brackets row. The bracket that ends at a slot
// is the only one looked at there.
void put_bracket_column(Row& row, std::optional<SlotBracket>& open,
                        const std::optional<SlotBracket>& own, int i, int width) {
  if (open && open->five == i) {
    row.put_padded("/", width);
    open.reset();
  } else if (open) {
    row.run(width, bracket_fill(open->dotted));
  } else if (own) {
    open = own;
    row.put('\\');
    row.run(width - 1, bracket_fill(open->dotted));
  } else {
    row.run(width, ' ');
  }
}

// The columns of a line and of the bar after it, in most charts.
constexpr std::size_t usual_columns = 64;

// The columns of one slot after another, cut into lines of whole bars; each
// line is printed as soon as the bar after it is found not to fit. Its
// storage serves every line of the chart.
class LineWriter {
 public:
  // Room for a usual line is taken at once, so that the first lines do not
  // grow the storage step by step.
  explicit LineWriter(const BlockSink& write_block) : write_block_(write_block) {
    columns_.reserve(usual_columns);
    text_.reserve(usual_columns * 8);
    block_.reserve(6 * (2 + line_limit + 16));  // five rows and an empty line
  }

  // Adds the column of a slot with the given chord name and key name; its
  // place in the text, its width and its gap are worked out here.
  void add(Column column, std::string_view name, std::string_view key) {
    column.text_at = text_.size();
    column.name_size = length(name);
    column.key_size = length(key);
    text_ += name;
    text_ += key;
    column.width = column_width(name, column.label, key);
    column.gap = gap_width(column.ends_bar, column.arrow, column.slot, column.width);
    bar_width_ += column.width + column.gap;
    columns_.push_back(column);
    if (column.ends_bar) close_bar();
  }

  // Prints the last line.
  void finish() {
    if (!columns_.empty()) print_line(columns_.size());
  }

 private:
  void close_bar() {
    if (packing_.starts_new_line(bar_width_) && line_end_ > 0) {
      print_line(line_end_);
      drop_printed_line();
    }
    line_end_ = columns_.size();
    bar_width_ = 0;
  }

  void print_line(std::size_t end) {
    const Line line{std::span<const Column>(columns_.data(), end), text_};
    block_.clear();
    print_keys_row(block_, line);
    arrow_ = print_arrows_row(block_, line.columns, arrow_);
    print_labels_row(block_, line.columns);
    print_chords_row(block_, line);
    bracket_ = print_brackets_row(block_, line.columns, bracket_);
    block_ += '\n';
    write_block_(block_);
  }

  // Lets the printed line's columns and text go: the bar after it, which
  // did not fit, moves to the front.
  void drop_printed_line() {
    const std::size_t line_text = columns_[line_end_].text_at;
    text_.erase(0, line_text);
    columns_.erase(columns_.begin(), columns_.begin() + static_cast<std::ptrdiff_t>(line_end_));
    for (Column& column : columns_) column.text_at -= line_text;
  }

  const BlockSink& write_block_;
  LinePacking packing_;
  std::vector<Column> columns_;  // the line's, then those of the bar being added
  std::string text_;             // the names of those columns
  std::size_t line_end_ = 0;     // where the line's columns end
  int bar_width_ = 0;
  std::optional<SlotArrow> arrow_;      // still open at the end of the last line printed
  std::optional<SlotBracket> bracket_;  // likewise
  std::string block_;
};

}  // namespace

int column_width(std::string_view name, std::string_view label, std::string_view key) {
  return std::max({length(name), length(label), length(key)});
}

int gap_width(bool ends_bar, const std::optional<SlotArrow>& arrow, int slot, int width) {
  const int gap = ends_bar ? barline_gap : plain_gap;
  return arrow && arrow->target == slot + 1 ? arrow_gap(arrow->style, gap, width) : gap;
}

bool LinePacking::starts_new_line(int bar_width) {
  const bool starts = empty_ || width_ + bar_width > limit_;
  width_ = starts ? bar_width : width_ + bar_width;
  empty_ = false;
  return starts;
}

void print_keys_row(std::string& text, const Line& line) {
  // A key name and its colon may be wider than the column: the rest of the
  // row moves right.
  int width = width_of(line.columns);
  for (const Column& column : line.columns) {
    if (column.key_size > 0) width += std::max(column.key_size + 1 - column.width, 0);
  }
  // One column less of prefix, so that a key name stands one column left of
  // its chord name.
  Row row(text, 1 + width);
  row.put(' ');
  for (const Column& column : line.columns) {
    if (column.key_size > 0) {
      row.put(line.key(column));
      row.put(':');
      row.run(column.width - column.key_size - 1, ' ');
    } else {
      row.run(column.width, ' ');
    }
    row.run(column.gap, ' ');
  }
}

std::optional<SlotArrow> print_arrows_row(std::string& text, std::span<const Column> line,
                                          std::optional<SlotArrow> carried) {
  Row row(text, 2 + width_of(line) - 1);
  std::optional<SlotArrow> open = carried;
  put_arrow_prefix(row, open, line.front().slot);
  for (std::size_t k = 0; k < line.size(); ++k) {
    const Column& column = line[k];
    const bool last = k + 1 == line.size();
    put_arrow_column(row, open, column.arrow, column.width);
    put_arrow_gap(row, open, column.slot, row_gap(column, last), last);
  }
  return open;
}

void print_labels_row(std::string& text, std::span<const Column> line) {
  Row row(text, 2 + width_of(line));
  row.run(2, ' ');
  for (const Column& column : line) {
    row.put_padded(column.label, column.width);
    row.run(column.gap, ' ');
  }
}

void print_chords_row(std::string& text, const Line& line) {
  Row row(text, 2 + width_of(line.columns));
  row.put("| ");
  for (const Column& column : line.columns) {
    row.put_padded(line.name(column), column.width);
    row.put_padded(column.ends_bar ? " |" : "", column.gap);
  }
}

std::optional<SlotBracket> print_brackets_row(std::string& text, std::span<const Column> line,
                                              std::optional<SlotBracket> carried) {
  Row row(text, 2 + width_of(line) - 1);
  std::optional<SlotBracket> open = carried;
  row.run(2, open ? bracket_fill(open->dotted) : ' ');
  for (std::size_t k = 0; k < line.size(); ++k) {
    const Column& column = line[k];
    put_bracket_column(row, open, column.bracket, column.slot, column.width);
    row.run(row_gap(column, k + 1 == line.size()), open ? bracket_fill(open->dotted) : ' ');
  }
  return open;
}

std::string_view chord_label(const AnalysedChord& chord) { return label(chord.reading); }

void print_layout(const Layout& layout, const BlockSink& write_block, const LabelOf& label_of) {
  LineWriter lines(write_block);
  auto key = layout.keys.begin();
  auto bracket = layout.brackets.begin();
  const int n = static_cast<int>(layout.slots.size());
  for (int i = 0; i < n; ++i) {
    const Slot& slot = layout.slots[static_cast<std::size_t>(i)];
    Column column{};
    column.slot = i;
    column.arrow = layout.arrows[static_cast<std::size_t>(i)];
    column.ends_bar = i + 1 == n || starts_bar(layout.slots[static_cast<std::size_t>(i) + 1]);
    if (bracket != layout.brackets.end() && bracket->two == i) column.bracket = *bracket++;
    std::string key_name;
    if (key != layout.keys.end() && key->slot == i) key_name = (key++)->key.name();
    if (slot.chord == nullptr) {
      lines.add(column, "/", key_name);
    } else {
      column.label = label_of(*slot.chord);
      lines.add(column, slot.chord->chord.to_string(), key_name);
    }
  }
  lines.finish();
}

}  // namespace sorvo::render
