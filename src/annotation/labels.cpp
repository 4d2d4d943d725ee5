#include "annotation/labels.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "chords/chord_kind.h"

namespace sorvo::annotation {
namespace {

constexpr std::size_t numeral_count = Note::count;  // a numeral is held as a note in C

// A numeral from its place among the notes.
Roman numeral_at(std::size_t index) {
  return Roman::of_interval(Interval::of_i_alt(static_cast<int>(index / 5), static_cast<int>(index % 5) - 2));
}

std::string parenthesised(std::string_view text) { return "(" + std::string(text) + ")"; }

// Every roman chord, plain and in parentheses, by numeral then kind.
const std::vector<std::string>& roman_texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> made;
    made.reserve(numeral_count * chord_kind::count * 2);
    for (std::size_t n = 0; n < numeral_count; ++n) {
      for (ChordKind kind : chord_kind::all) {
        const std::string text = RomanChord(numeral_at(n), kind).to_string();
        made.push_back(text);
        made.push_back(parenthesised(text));
      }
    }
    return made;
  }();
  return texts;
}

// Every resolution, by numeral: falling a fifth, then a semitone.
const std::vector<std::string>& resolution_texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> made;
    made.reserve(numeral_count * 2);
    for (std::size_t n = 0; n < numeral_count; ++n) {
      const std::string numeral = numeral_at(n).to_string();
      for (const char* function : {"V7", "subV7"}) {
        made.push_back(numeral == "I" ? function : function + ("/" + numeral));
      }
    }
    return made;
  }();
  return texts;
}

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

std::string_view roman_label(const RomanChord& chord, bool in_parentheses) {
  const std::size_t cell =
      static_cast<std::size_t>(chord.root().note().index()) * chord_kind::count + chord_kind::index(chord.kind());
  return roman_texts()[cell * 2 + (in_parentheses ? 1 : 0)];
}

std::string_view resolution_label(bool by_fifth, Roman degree) {
  return resolution_texts()[static_cast<std::size_t>(degree.note().index()) * 2 + (by_fifth ? 0 : 1)];
}

// Labels are few, so the texts made here are kept for the whole run.
std::string_view in_parentheses(std::string_view label) {
  static std::unordered_set<std::string, TextHash, std::equal_to<>> made;
  const std::string text = parenthesised(label);
  return *made.insert(text).first;
}

}  // namespace sorvo::annotation
