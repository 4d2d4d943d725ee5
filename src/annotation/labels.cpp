#include "annotation/labels.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "chords/chord_kind.h"

namespace sorvo::annotation {
namespace {

std::string parenthesised(std::string_view text) { return "(" + std::string(text) + ")"; }

// Every label there is, plain and in parentheses, made once and only read
// after: the roman chords by numeral then kind, the resolutions by numeral,
// falling a fifth then a semitone.
class LabelTexts {
 public:
  LabelTexts() {
    roman_.reserve(Roman::count * chord_kind::count * 2);
    for (int n = 0; n < Roman::count; ++n) {
      for (ChordKind kind : chord_kind::all) add(roman_, RomanChord(Roman::at(n), kind).to_string());
    }
    resolution_.reserve(Roman::count * 2 * 2);
    for (int n = 0; n < Roman::count; ++n) {
      const std::string numeral = Roman::at(n).to_string();
      for (const char* function : {"V7", "subV7"}) add(resolution_, numeral == "I" ? function : function + ("/" + numeral));
    }
    // The texts no longer move: the views below stay good.
    for (const std::vector<std::string>* texts : {&roman_, &resolution_}) {
      for (std::size_t i = 0; i < texts->size(); i += 2) in_parentheses_.emplace((*texts)[i], (*texts)[i + 1]);
    }
  }

  std::string_view roman(std::size_t cell, bool in_parentheses) const { return roman_[cell * 2 + (in_parentheses ? 1 : 0)]; }
  std::string_view resolution(std::size_t cell) const { return resolution_[cell * 2]; }
  std::string_view in_parentheses(std::string_view label) const {
    const auto found = in_parentheses_.find(label);
    if (found == in_parentheses_.end()) throw std::invalid_argument("not a label: " + std::string(label));
    return found->second;
  }

 private:
  static void add(std::vector<std::string>& texts, const std::string& text) {
    texts.push_back(text);
    texts.push_back(parenthesised(text));
  }

  std::vector<std::string> roman_;
  std::vector<std::string> resolution_;
  std::unordered_map<std::string_view, std::string_view> in_parentheses_;
};

const LabelTexts& label_texts() {
  static const LabelTexts texts;
  return texts;
}

}  // namespace

std::string_view roman_label(const RomanChord& chord, bool in_parentheses) {
  const std::size_t cell = static_cast<std::size_t>(chord.root().index()) * chord_kind::count + chord_kind::index(chord.kind());
  return label_texts().roman(cell, in_parentheses);
}

std::string_view resolution_label(bool by_fifth, Roman degree) {
  return label_texts().resolution(static_cast<std::size_t>(degree.index()) * 2 + (by_fifth ? 0 : 1));
}

std::string_view in_parentheses(std::string_view label) { return label_texts().in_parentheses(label); }

}  // namespace sorvo::annotation
