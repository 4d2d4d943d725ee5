// The texts of the labels. There are a few hundred of them, so each is made
// once, in one table that is only read after, and a label is a view of its
// text rather than a copy of its own.

#include <sorvo/reading.h>

#include <cstddef>
#include <string>
#include <vector>

#include "chords/chord_kind.h"
#include "chords/roman_chord.h"
#include "theory/roman.h"
#include "theory/visitor.h"

namespace sorvo {
namespace {

// Every label there is, each plain then in parentheses: the roman chords by
// numeral then kind, the resolutions by numeral, falling a fifth then a
// semitone.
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
  }

  // "IIm7", "(II7)".
  std::string_view roman(Numeral numeral, ChordKind kind, bool in_parentheses) const {
    const std::size_t cell = static_cast<std::size_t>(Roman::of_numeral(numeral).index()) * chord_kind::count +
                             chord_kind::index(kind);
    return roman_[cell * 2 + (in_parentheses ? 1 : 0)];
  }
  // "V7/II", "(subV7/V)".
  std::string_view resolution(Numeral target, bool by_fifth, bool in_parentheses) const {
    const std::size_t cell = static_cast<std::size_t>(Roman::of_numeral(target).index()) * 2 + (by_fifth ? 0 : 1);
    return resolution_[cell * 2 + (in_parentheses ? 1 : 0)];
  }

 private:
  static void add(std::vector<std::string>& texts, const std::string& text) {
    texts.push_back(text);
    texts.push_back("(" + text + ")");
  }

  std::vector<std::string> roman_;
  std::vector<std::string> resolution_;
};

const LabelTexts& label_texts() {
  static const LabelTexts texts;
  return texts;
}

}  // namespace

std::string_view label(const Reading& reading) {
  if (reading.silent) return "";
  const LabelTexts& texts = label_texts();
  return std::visit(overloaded{
                        [&](const reading::OnDegree& r) { return texts.roman(r.numeral, r.kind, false); },
                        [&](const reading::UnresolvedDominant& r) {
                          return texts.roman(r.numeral, ChordKind::DominantSeventh, true);
                        },
                        [&](const reading::Dominant& r) { return texts.resolution(r.target, true, r.heads_chain); },
                        [&](const reading::TritoneSubstitute& r) {
                          return texts.resolution(r.target, false, r.heads_chain);
                        },
                        [](const reading::NoReading&) { return std::string_view("?"); },
                    },
                    reading.function);
}

}  // namespace sorvo
