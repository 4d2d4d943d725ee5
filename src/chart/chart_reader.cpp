#include "chart/chart_reader.h"

#include <fcntl.h>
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

// Splits at runs of spaces and tabs; blanks at either end give no item.
std::vector<std::string_view> split_blanks(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start) items.push_back(text.substr(start, i - start));
  }
  return items;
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
  throw Sys_error(path + ": " + std::strerror(err));
}

std::string read_bytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) sys_error(path, errno);
  std::string content;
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
    chart.rhythm.meter = parse_meter(value);
  } else if (keyword == "Style") {
    chart.rhythm.style = parse_style_type(value);
  } else if (keyword == "Key") {
    chart.key = utils::trim_right_string(value);
  } else if (keyword == "Tempo") {
    chart.tempo = parse_int(utils::trim_right_string(value));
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

std::int64_t parse_meter(std::string_view value) { return value == "3/4" ? 3 : 4; }

std::int64_t parse_style_type(std::string_view value) {
  if (value == "Bossa Nova") return 4;
  if (value == "Jazz Waltz") return 8;
  return 1;
}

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
  return Section{parse_int(count), rest[0]};
}

std::vector<Section> parse_sections(std::string_view value) {
  std::vector<Section> sections;
  for (std::string_view item : split_blanks(value)) sections.push_back(parse_section(item));
  return sections;
}

Bar parse_bar(std::string_view bar, std::int64_t meter, std::string_view& last_chord) {
  const std::vector<std::string_view> tokens = split_blanks(bar);
  if (tokens.empty()) throw Division_by_zero();
  // The bar always lasts the meter: its beats are dealt out in whole beats,
  // the earlier tokens taking one more when the count does not divide it.
  const auto count = static_cast<std::int64_t>(tokens.size());
  Bar entries;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string_view token = tokens[static_cast<std::size_t>(i)];
    const std::int64_t share = meter / count + (i < meter % count ? 1 : 0);
    if (token != "_") {
      last_chord = token;
      entries.emplace_back(last_chord, share);
    } else if (!entries.empty()) {
      entries.back().second += share;
    } else if (last_chord.empty()) {
      throw Failure("First chord cannot be _");
    } else {
      entries.emplace_back(last_chord, share);
    }
  }
  return entries;
}

std::vector<Bar> parse_chords(std::string_view line, std::int64_t meter, std::string_view& last_chord) {
  // Text before the leading '|' is empty; each later '|' closes one bar, and
  // what follows the last '|' is a bar only when it holds more than blanks.
  std::vector<std::string_view> texts;
  std::size_t start = line.find('|') + 1;
  for (std::size_t bar_end; (bar_end = line.find('|', start)) != std::string_view::npos;
       start = bar_end + 1) {
    texts.push_back(line.substr(start, bar_end - start));
  }
  if (!is_blank_line(line.substr(start))) texts.push_back(line.substr(start));

  std::vector<Bar> bars;
  for (std::string_view text : texts) {
    if (is_blank_line(text)) throw Failure("Empty bar: " + std::string(line));
    bars.push_back(parse_bar(text, meter, last_chord));
  }
  return bars;
}

Chart read_chart(std::string text) {
  Chart chart;
  chart.text = std::make_shared<const std::string>(std::move(text));
  std::string_view content = *chart.text;
  std::string_view last_chord;
  while (!content.empty()) {
    const std::size_t newline = content.find('\n');
    const std::string_view line = content.substr(0, newline);
    content.remove_prefix(newline == std::string_view::npos ? content.size() : newline + 1);

    if (is_blank_line(line)) continue;
    if (line.front() == '|') {
      for (Bar& bar : parse_chords(line, chart.rhythm.meter, last_chord)) {
        chart.bars.push_back(std::move(bar));
      }
    } else if (!read_header(chart, line)) {
      throw Failure("Invalid input line: " + std::string(line));
    }
  }
  return chart;
}

Chart read(const std::string& path) { return read_chart(read_bytes(path)); }

}  // namespace sorvo::chart_reader
