#include "chart/chart_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "theory/utils.h"

namespace sorvo::chart_reader {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes the next blank-separated token off the front of rest; empty when
// only blanks are left.
std::string_view next_token(std::string_view& rest) {
  std::size_t start = 0;
  while (start < rest.size() && is_blank(rest[start])) ++start;
  std::size_t end = start;
  while (end < rest.size() && !is_blank(rest[end])) ++end;
  const std::string_view token = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return token;
}

// The items of text between runs of spaces and tabs, into items (emptied
// first, so that its storage can serve line after line).
void split_blanks(std::string_view text, std::vector<std::string_view>& items) {
  items.clear();
  for (std::string_view token; !(token = next_token(text)).empty();) items.push_back(token);
}

bool is_blank_line(std::string_view line) {
  for (char c : line) {
    if (!is_blank(c)) return false;
  }
  return true;
}

// Consumes a literal prefix from text.
bool eat(std::string_view& text, std::string_view literal) {
  if (!text.starts_with(literal)) return false;
  text.remove_prefix(literal.size());
  return true;
}

// Consumes one or more digits from text.
bool eat_digits(std::string_view& text, std::string_view& digits) {
  std::size_t n = 0;
  while (n < text.size() && is_digit(text[n])) ++n;
  if (n == 0) return false;
  digits = text.substr(0, n);
  text.remove_prefix(n);
  return true;
}

[[noreturn]] void sys_error(const std::string& path, int err) {
  throw SystemError(path + ": " + std::strerror(err));
}

std::string read_bytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) sys_error(path, errno);
  std::string content;
  // A regular file's size is known: its text is read into storage of that
  // size rather than grown to twice as much.
  if (struct stat status; ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    content.reserve(static_cast<std::size_t>(status.st_size));
  }
  std::array<char, 65536> buffer;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      sys_error(path, err);
    }
    content.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return content;
}

// The header keywords, each followed directly by ':' on its line.
constexpr std::array<std::string_view, 7> keywords = {"Name",   "Meter",  "Style",   "Key",
                                                      "Tempo",  "Chorus", "Sections"};

void apply_header(Chart& chart, std::string_view keyword, std::string_view value) {
  if (keyword == "Name") {
    chart.name = utils::trim_right_string(value);
  } else if (keyword == "Meter") {
    chart.rhythm.meter = beats_per_bar(value);
  } else if (keyword == "Style") {
    chart.style = utils::trim_right_string(value);
  } else if (keyword == "Key") {
    chart.key = utils::trim_right_string(value);
  } else if (keyword == "Tempo") {
    chart.tempo = parse_int(utils::trim_right_string(value));
    chart.tempo_written = true;
  } else if (keyword == "Chorus") {
    chart.chorus = parse_chorus(value);
  } else {
    chart.sections = parse_sections(value);
  }
}

// Reads a header line into the chart; false when the line is not one.
bool read_header(Chart& chart, std::string_view line) {
  for (std::string_view keyword : keywords) {
    std::string_view rest = line;
    if (!eat(rest, keyword) || !eat(rest, ":")) continue;
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    apply_header(chart, keyword, rest);
    return true;
  }
  return false;
}

// Reads the chord lines of a chart into its bars, carrying the last chord
// named from bar to bar: a "_" repeats or extends it.
class BarReader {
 public:
  explicit BarReader(BarList& bars) : bars_(bars) {}

  // Text before the leading '|' is empty; each later '|' closes one bar.
  void read_line(std::string_view line, std::int64_t meter) {
    std::string_view rest = line.substr(line.find('|') + 1);
    for (std::size_t bar_end; (bar_end = rest.find('|')) != std::string_view::npos;) {
      const std::string_view text = rest.substr(0, bar_end);
      if (is_blank_line(text)) throw Failure("Empty bar: " + std::string(line));
      read_bar(text, meter);
      rest.remove_prefix(bar_end + 1);
    }
    // What follows the last '|' is a bar only when it holds more than blanks.
    if (!is_blank_line(rest)) read_bar(rest, meter);
  }

 private:
  // The bar holds more than blanks, so it has at least one token.
  void read_bar(std::string_view bar, std::int64_t meter) {
    split_blanks(bar, tokens_);
    const auto count = static_cast<std::int64_t>(tokens_.size());
    // The bar always lasts the meter: its beats are dealt out in whole beats,
    // the earlier tokens taking one more when the count does not divide it.
    for (std::int64_t i = 0; i < count; ++i) {
      const std::string_view token = tokens_[static_cast<std::size_t>(i)];
      const std::int64_t share = meter / count + (i < meter % count ? 1 : 0);
      if (token != "_") {
        last_chord_ = token;
        bars_.add_chord({last_chord_, share});
      } else if (bars_.extend_chord(share)) {
        // held on within the bar
      } else if (last_chord_.empty()) {
        throw Failure("First chord cannot be _");
      } else {
        bars_.add_chord({last_chord_, share});
      }
    }
    bars_.close_bar();
  }

  BarList& bars_;
  std::string_view last_chord_;           // empty before the first chord
  std::vector<std::string_view> tokens_;  // the tokens of the bar being read
};

}  // namespace

std::int64_t parse_int(std::string_view text) {
  std::string_view digits = text;
  if (digits.starts_with('-')) digits.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool all_digits = !digits.empty() && std::all_of(digits.begin(), digits.end(), is_digit);
  if (!all_digits || error != std::errc() || end != text.data() + text.size()) {
    throw Failure("int_of_string");
  }
  return value;
}

std::int64_t beats_per_bar(std::string_view meter) { return meter == "3/4" ? 3 : 4; }

Chorus parse_chorus(std::string_view value) {
  std::string_view rest = value;
  std::string_view first, last, repeat;
  const bool matches = eat(rest, "bars ") && eat_digits(rest, first) && eat(rest, " to ") &&
                       eat_digits(rest, last) && eat(rest, " (repeat ") &&
                       eat_digits(rest, repeat) && eat(rest, " times)") && rest.empty();
  if (!matches) throw Failure("Invalid chorus line: " + std::string(value));
  return Chorus{parse_int(first), parse_int(last), parse_int(repeat)};
}

Section parse_section(std::string_view item) {
  std::string_view rest = item;
  std::string_view count;
  if (!eat_digits(rest, count) || rest.size() != 1 || (rest[0] != 'A' && rest[0] != 'B')) {
    throw Failure("Invalid section specification: " + std::string(item));
  }
  return Section{parse_int(count), std::string(rest)};
}

std::vector<Section> parse_sections(std::string_view value) {
  std::vector<std::string_view> items;
  split_blanks(value, items);
  std::vector<Section> sections;
  for (std::string_view item : items) sections.push_back(parse_section(item));
  return sections;
}

Chart read_chart(std::string text) {
  Chart chart;
  chart.text = std::make_shared<const std::string>(std::move(text));
  std::string_view content = *chart.text;
  // A chord or a bar takes at least two characters of the text (a symbol or
  // "_" and a blank; a symbol and a '|'), so this much storage is never
  // outgrown; what is not used is never touched.
  chart.bars.reserve(content.size() / 2, content.size() / 2);
  BarReader bars(chart.bars);
  int line_number = 0;
  try {
    while (!content.empty()) {
      const std::size_t newline = content.find('\n');
      const std::string_view line = content.substr(0, newline);
      content.remove_prefix(newline == std::string_view::npos ? content.size() : newline + 1);
      ++line_number;

      if (is_blank_line(line)) continue;
      if (line.front() == '|') {
        bars.read_line(line, chart.rhythm.meter);
      } else if (!read_header(chart, line)) {
        throw Failure("Invalid input line: " + std::string(line));
      }
    }
  } catch (const Failure& failure) {
    throw failure.on_line(line_number);
  }
  return chart;
}

Chart read(const std::string& path) { return read_chart(read_bytes(path)); }

}  // namespace sorvo::chart_reader
