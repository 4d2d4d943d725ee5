#include "import/titles.h"

#include <algorithm>
#include <array>

#include "theory/utils.h"

namespace sorvo::import {

namespace {

constexpr std::array<std::string_view, 3> articles = {", The", ", A", ", An"};

// The plain letter of each Latin-1 letter from U+00C0 to U+00FF ('-' where
// there is none), for the two-byte UTF-8 forms C3 80 to C3 BF.
constexpr std::string_view latin_letters = "aaaaaaaceeeeiiiidnooooo-ouuuuytsaaaaaaaceeeeiiiidnooooo-ouuuuyty";

constexpr std::size_t longest_stem = 100;

}  // namespace

std::string natural_order(std::string_view title) {
  title = utils::trimmed(title);
  for (std::string_view article : articles) {
    if (title.ends_with(article) && title.size() > article.size()) {
      std::string_view words = utils::trimmed(title.substr(0, title.size() - article.size()));
      return std::string(article.substr(2)).append(" ").append(words);
    }
  }
  return std::string(title);
}

std::string file_stem(std::string_view title) {
  std::string stem;
  bool gap = false;
  auto add = [&](char c) {
    if (gap && !stem.empty()) stem += '-';
    gap = false;
    stem += c;
  };
  for (std::size_t i = 0; i < title.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(title[i]);
    if (c >= 'A' && c <= 'Z') {
      add(static_cast<char>(c - 'A' + 'a'));
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      add(static_cast<char>(c));
    } else if (c == '\'') {
      continue;
    } else if (c == 0xC3 && i + 1 < title.size() && (static_cast<unsigned char>(title[i + 1]) & 0xC0) == 0x80) {
      char plain = latin_letters[static_cast<unsigned char>(title[++i]) - 0x80];
      if (plain == '-') {
        gap = true;
      } else {
        add(plain);
      }
    } else {
      gap = true;
    }
  }
  // A stem short enough that the file name, with a number and an extension, stays
  // far below the 255 bytes file systems allow; cut at a word's end where
  // there is one.
  if (stem.size() > longest_stem) {
    std::size_t cut = stem.rfind('-', longest_stem);
    stem.resize(cut == std::string::npos || cut < longest_stem / 2 ? longest_stem : cut);
  }
  return stem.empty() ? "untitled" : stem;
}

std::string FileNames::unique(std::string_view title) {
  const std::string stem = file_stem(title);
  std::string name = stem + extension_;
  // Numbers go on from the last one given to the stem, so that many tunes of
  // one title take linear time.
  int& number = last_number_[stem];
  while (taken_.contains(name)) {
    number = std::max(number + 1, 2);
    name = stem + "-" + std::to_string(number) + extension_;
  }
  taken_.insert(name);
  return name;
}

}  // namespace sorvo::import
