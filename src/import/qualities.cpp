#include "import/qualities.h"

#include <array>

namespace sorvo::import::qualities {

namespace {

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
