#include "chords/chord_qualities.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "chords/chord_type.h"

namespace sorvo::chord_qualities {

namespace {

struct Quality {
  std::string_view written;    // as a chart writes it after the root
  std::string_view intervals;  // above the root, as the analyser reads them
};

// Thirteenth chords hold the eleventh, as the chord table's own 13 does; the
// diminished seventh is a 6, as in its dim7; 7alt is the fully altered
// dominant. Where several qualities share a list, the first is the one
// musicians write most and the one a list is named by: add2 (rather than 2),
// 7susadd3 (rather than 7sus4add3).
constexpr std::array<Quality, 89> table = {{
    {"", "3.5"},
    {"5", "5"},
    {"add2", "2.3.5"},
    {"2", "2.3.5"},
    {"add9", "3.5.9"},
    {"+", "3.#5"},
    {"o", "b3.b5"},
    {"h", "b3.b5.b7"},
    {"sus", "4.5"},
    {"sus4", "4.5"},
    {"sus2", "2.5"},
    {"^", "3.5.7"},
    {"-", "b3.5"},
    {"^7", "3.5.7"},
    {"^9", "3.5.7.9"},
    {"^13", "3.5.7.9.13"},
    {"^7#11", "3.5.7.#11"},
    {"^#11", "3.5.7.#11"},
    {"^9#11", "3.5.7.9.#11"},
    {"^7#5", "3.#5.7"},
    {"^7#9#11", "3.5.7.#9.#11"},
    {"6", "3.5.6"},
    {"69", "3.5.6.9"},
    {"-6", "b3.5.6"},
    {"-69", "b3.5.6.9"},
    {"-7", "b3.5.b7"},
    {"-9", "b3.5.b7.9"},
    {"-11", "b3.5.b7.9.11"},
    {"-13", "b3.5.b7.9.11.13"},
    {"-^", "b3.5.7"},
    {"-^7", "b3.5.7"},
    {"-^9", "b3.5.7.9"},
    {"-7b5", "b3.b5.b7"},
    {"-b6", "b3.5.b6"},
    {"-#5", "b3.#5"},
    {"-add9", "b3.5.9"},
    {"-9#11", "b3.5.b7.9.#11"},
    {"-9#5", "b3.#5.b7.9"},
    {"-9sus", "4.5.b7.9"},
    {"h7", "b3.b5.b7"},
    {"h9", "b3.b5.b7.9"},
    {"o7", "b3.b5.6"},
    {"o^7", "b3.b5.7"},
    {"7", "3.5.b7"},
    {"9", "3.5.b7.9"},
    {"11", "3.5.b7.9.11"},
    {"13", "3.5.b7.9.11.13"},
    {"7+", "3.#5.b7"},
    {"7b9", "3.5.b7.b9"},
    {"7#9", "3.5.b7.#9"},
    {"7#11", "3.5.b7.#11"},
    {"7b5", "3.b5.b7"},
    {"7#5", "3.#5.b7"},
    {"7b13", "3.5.b7.b13"},
    {"7alt", "3.b7.b9.#9.#11.b13"},
    {"9#11", "3.5.b7.9.#11"},
    {"9b5", "3.b5.b7.9"},
    {"9#5", "3.#5.b7.9"},
    {"9b13", "3.5.b7.9.b13"},
    {"13#11", "3.5.b7.9.#11.13"},
    {"13#9", "3.5.b7.#9.11.13"},
    {"13b9", "3.5.b7.b9.11.13"},
    {"7#9#5", "3.#5.b7.#9"},
    {"7#5#9", "3.#5.b7.#9"},
    {"7#9b5", "3.b5.b7.#9"},
    {"7b5#9", "3.b5.b7.#9"},
    {"7#9#11", "3.5.b7.#9.#11"},
    {"7b9#11", "3.5.b7.b9.#11"},
    {"7b9b5", "3.b5.b7.b9"},
    {"7b5b9", "3.b5.b7.b9"},
    {"7b9#5", "3.#5.b7.b9"},
    {"7#5b9", "3.#5.b7.b9"},
    {"7b9#9", "3.5.b7.b9.#9"},
    {"7b9b13", "3.5.b7.b9.b13"},
    {"7#9b13", "3.5.b7.#9.b13"},
    {"7b9#9#11", "3.5.b7.b9.#9.#11"},
    {"69#11", "3.5.6.9.#11"},
    {"769", "3.5.6.b7.9"},
    {"7sus", "4.5.b7"},
    {"7sus4", "4.5.b7"},
    {"9sus", "4.5.b7.9"},
    {"9sus4", "4.5.b7.9"},
    {"11sus", "4.5.b7.9.11"},
    {"13sus", "4.5.b7.9.13"},
    {"7b9sus", "4.5.b7.b9"},
    {"7b13sus", "4.5.b7.b13"},
    {"7susadd3", "3.4.5.b7"},
    {"7sus4add3", "3.4.5.b7"},
    {"add9sus", "2.4.5"},
}};

// A quality in the words of the chord table: "-" is "m" and "o" is "dim"
// at the start, "^" is "Maj" anywhere, and "h" is the half-diminished
// chord, its extension in place of the seventh ("h9" gives "m9b5").
std::string in_chord_table_words(std::string_view quality) {
  std::string words;
  if (quality.starts_with('h')) return "m" + std::string(quality.size() == 1 ? "7" : quality.substr(1)) + "b5";
  if (quality.starts_with('-')) {
    words = "m";
    quality.remove_prefix(1);
  } else if (quality.starts_with('o')) {
    words = "dim";
    quality.remove_prefix(1);
  }
  for (char c : quality) words += c == '^' ? std::string("Maj") : std::string(1, c);
  return words;
}

using Names = std::unordered_map<IntervalList, std::string, interval_list::Hash>;

// Each list's name, from the first quality of the table that has it; built
// once and only read.
const Names& names() {
  static const Names by_list = [] {
    Names built;
    for (const Quality& row : table) built.try_emplace(interval_list::of_string(row.intervals), in_chord_table_words(row.written));
    return built;
  }();
  return by_list;
}

}  // namespace

std::optional<std::string_view> intervals(std::string_view quality) {
  auto row = std::ranges::find(table, quality, &Quality::written);
  if (row == table.end()) return std::nullopt;
  return row->intervals;
}

std::optional<std::string> suffix_of(const IntervalList& intervals) {
  std::string named = chord_type::to_string(intervals);
  if (!named.starts_with(':')) return named;
  auto name = names().find(intervals);
  if (name == names().end()) return std::nullopt;
  return name->second;
}

std::string shown_symbol(std::string_view written, const Chord& chord) {
  const std::size_t list = written.find(':');
  if (list == std::string_view::npos) return std::string(written);
  const std::optional<std::string> suffix = suffix_of(chord.intervals());
  if (!suffix) return std::string(written);
  const std::size_t bass = std::min(written.find('/'), written.size());
  return std::string(written.substr(0, list)).append(*suffix).append(written.substr(bass));
}

}  // namespace sorvo::chord_qualities
