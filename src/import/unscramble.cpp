#include "import/unscramble.h"

#include <array>
#include <utility>

namespace sorvo::import {

namespace {

constexpr std::string_view prefix = "1r34LbKcu7";

// Within a block of 50, position i trades places with 49 - i for these i.
void unshuffle_block(std::string& text, std::size_t start) {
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
    {"LZ", "|"},
    {"XyQ", "   "},
}};

}  // namespace

std::string unscramble(std::string_view music) {
  if (music.starts_with(prefix)) music.remove_prefix(prefix.size());
  std::string text(music);
  // Whole blocks are cut while more than 51 characters remain; the rest is
  // left as it is.
  for (std::size_t start = 0; text.size() - start > 51; start += 50) unshuffle_block(text, start);
  return text;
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
