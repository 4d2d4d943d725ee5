#include "import/qualities.h"

#include <algorithm>
#include <array>

namespace sorvo::import::qualities {

namespace {

struct Quality {
  std::string_view written;    // as a chart writes it after the root
  std::string_view intervals;  // above the root, as the analyser reads them
};

// Where the analyser's chord table has a name for the list, the symbol is
// written with that name; otherwise as the explicit list. Thirteenth chords
// hold the eleventh, as the analyser's own 13 does; the diminished seventh is
// a 6, as in its dim7; 7alt is the fully altered dominant.
constexpr std::array<Quality, 88> table = {{
    {"", "3.5"},
    {"5", "5"},
    {"2", "2.3.5"},
    {"add9", "3.5.9"},
    {"add2", "2.3.5"},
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

struct Word {
  std::string_view word;
  std::string_view symbol;
};

// Word spellings, tried in this order at the start of the quality; the first
// row matches only the whole quality (a plain major triad).
constexpr std::array<Word, 7> words = {{
    {"min:maj", "-^"},
    {"min", "-"},
    {"maj", "^"},
    {"hdim", "h"},
    {"dim", "o"},
    {"aug", "+"},
    {"m", "-"},
}};

}  // namespace

std::optional<std::string_view> intervals(std::string_view quality) {
  auto row = std::ranges::find(table, quality, &Quality::written);
  if (row == table.end()) return std::nullopt;
  return row->intervals;
}

std::string from_word_spelling(std::string_view quality) {
  if (quality == "maj") return "";
  for (const Word& row : words) {
    if (quality.starts_with(row.word)) {
      return std::string(row.symbol).append(quality.substr(row.word.size()));
    }
  }
  return std::string(quality);
}

}  // namespace sorvo::import::qualities
