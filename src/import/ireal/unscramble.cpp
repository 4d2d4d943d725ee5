#include "import/ireal/unscramble.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "theory/utf8.h"

namespace sorvo::import {

namespace {

constexpr std::string_view prefix = "1r34LbKcu7";

// The text cut into its characters: each a whole UTF-8 sequence, or a single
// byte where the bytes are no valid UTF-8.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> pieces;
  pieces.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = std::max<std::size_t>(1, utf8_sequence_length(text.substr(at)));
    pieces.push_back(text.substr(at, length));
    at += length;
  }
  return pieces;
}

// Within a block of 50, position i trades places with 49 - i for these i.
void unshuffle_block(std::vector<std::string_view>& text, std::size_t start) {
  auto swap_at = [&](std::size_t i) { std::swap(text[start + i], text[start + 49 - i]); };
  for (std::size_t i = 0; i < 5; ++i) swap_at(i);
  for (std::size_t i = 10; i < 24; ++i) swap_at(i);
}

struct ShortForm {
  std::string_view written;
  std::string_view meaning;
};

constexpr std::array<ShortForm, 3> short_forms = {{
    {"Kcl", "|x"},
    {"LZ", " |"},
    {"XyQ", "   "},
}};

}  // namespace

std::string unscramble(std::string_view music) {
  if (music.starts_with(prefix)) music.remove_prefix(prefix.size());
  std::vector<std::string_view> text = characters(music);
  // Whole blocks are cut while more than 51 characters remain; the rest is
  // left as it is.
  for (std::size_t start = 0; text.size() - start > 51; start += 50) unshuffle_block(text, start);
  std::string plain;
  plain.reserve(music.size());
  for (std::string_view character : text) plain += character;
  return plain;
}

std::string expand_short_forms(std::string_view music) {
  std::string text;
  text.reserve(music.size() + music.size() / 4);
  while (!music.empty()) {
    bool replaced = false;
    for (const ShortForm& form : short_forms) {
      if (music.starts_with(form.written)) {
        text += form.meaning;
        music.remove_prefix(form.written.size());
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      text += music.front();
      music.remove_prefix(1);
    }
  }
  return text;
}

}  // namespace sorvo::import
