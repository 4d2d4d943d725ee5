#include "annotation/labels.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "chords/chord_kind.h"

namespace sorvo::annotation {
namespace {

TEST(Labels, EveryRomanChordReadsAsWritten) {
  for (int degree = 0; degree < 7; ++degree) {
    for (int alt = -2; alt <= 2; ++alt) {
      for (ChordKind kind : chord_kind::all) {
        const RomanChord chord(Roman::of_interval(Interval::of_i_alt(degree, alt)), kind);
        EXPECT_EQ(roman_label(chord), chord.to_string());
        EXPECT_EQ(roman_label(chord, true), "(" + chord.to_string() + ")");
      }
    }
  }
}

TEST(Labels, ResolutionsNameTheirTargetUnlessItIsTheTonic) {
  EXPECT_EQ(resolution_label(true, Roman::of_string("I")), "V7");
  EXPECT_EQ(resolution_label(false, Roman::of_string("I")), "subV7");
  EXPECT_EQ(resolution_label(true, Roman::of_string("II")), "V7/II");
  EXPECT_EQ(resolution_label(false, Roman::of_string("bVI")), "subV7/bVI");
  EXPECT_EQ(resolution_label(true, Roman::of_string("#IV")), "V7/#IV");
}

TEST(Labels, EveryLabelHasItsTextInParentheses) {
  const std::string_view first = in_parentheses(std::string("V7/II"));
  EXPECT_EQ(first, "(V7/II)");
  EXPECT_EQ(in_parentheses("V7/II").data(), first.data());
  EXPECT_EQ(in_parentheses("subV7"), "(subV7)");
  EXPECT_EQ(in_parentheses("bVIIm7b5"), "(bVIIm7b5)");
  EXPECT_EQ(in_parentheses(roman_label(RomanChord::of_string("II7"))).data(),
            roman_label(RomanChord::of_string("II7"), true).data());
  for (const char* text : {"", "?", "(V7)", "V7/H"}) EXPECT_THROW(in_parentheses(text), std::invalid_argument) << text;
}

}  // namespace
}  // namespace sorvo::annotation
