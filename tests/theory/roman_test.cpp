#include "theory/roman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/failure_message.h"

namespace sorvo {
namespace {

using testing::failure_message;

Roman roman(std::string_view text) { return Roman::of_string(text); }
Interval interval(std::string_view text) { return Interval::of_string(text); }

// Every numeral, degree by degree and from bb to ## within a degree.
std::vector<Roman> all_numerals() {
  std::vector<Roman> numerals;
  for (int n = 0; n <= 6; ++n) {
    // Numerals are built from simple intervals since of_interval takes nothing else.
    for (int alt = -2; alt <= 2; ++alt) numerals.push_back(Roman::of_interval(Interval::of_i_alt(n, alt)));
  }
  return numerals;
}

TEST(Roman, ParsesAccidentalThenNumeral) {
  struct Case {
    const char* text;
    const char* note;  // the numeral's note in the key of C
  };
  // note gives the numeral's note in the key of C, so "bbI" is "Cbb".
  for (const Case& c : {Case{"I", "C"}, Case{"bIII", "Eb"}, Case{"#IV", "F#"}, Case{"bVII", "Bb"},
                        Case{"bbI", "Cbb"}, Case{"##VII", "B##"}, Case{"II", "D"}, Case{"VI", "A"}}) {
    EXPECT_EQ(roman(c.text).note(), Note::of_string(c.note)) << c.text;
  }
}

TEST(Roman, EveryNumeralPrintsAndParsesBack) {
  for (Roman x : all_numerals()) EXPECT_EQ(roman(x.to_string()), x) << x.to_string();
  EXPECT_EQ(all_numerals()[1].to_string(), "bI");
  EXPECT_EQ(all_numerals().back().to_string(), "##VII");
}

TEST(Roman, RejectsTextsOutsideTheGrammar) {
  // Numerals are uppercase only, and accidentals must come before the numeral.
  for (const char* text : {"IIII", "VIII", "iv", " IV", "IV ", "b", "#", "", "bbbI", "Ib", "IVV", "X", "b#I"}) {
    EXPECT_EQ(failure_message([&] { roman(text); }), "Invalid roman: " + std::string(text));
  }
}

TEST(Roman, ConvertsSimpleIntervalsBothWays) {
  struct Case {
    const char* interval;
    const char* numeral;
  };
  for (const Case& c : {Case{"1", "I"}, Case{"b3", "bIII"}, Case{"#4", "#IV"}, Case{"b7", "bVII"}}) {
    EXPECT_EQ(Roman::of_interval(interval(c.interval)).to_string(), c.numeral);
    EXPECT_EQ(roman(c.numeral).to_interval(), interval(c.interval));
  }
  // Every one of the 35 numerals must come back unchanged from its interval.
  for (Roman x : all_numerals()) EXPECT_EQ(Roman::of_interval(x.to_interval()), x);
}

TEST(Roman, CompoundIntervalsHaveNoNumeral) {
  // The message gives the zero-based degree index, so "13" reports 12 and "8" reports 7.
  EXPECT_EQ(failure_message([] { Roman::of_interval(interval("13")); }), "Invalid i: 12");
  EXPECT_EQ(failure_message([] { Roman::of_interval(interval("9")); }), "Invalid i: 8");
  EXPECT_EQ(failure_message([] { Roman::of_interval(interval("8")); }), "Invalid i: 7");
}

TEST(Roman, OrdersByDegreeThenAlteration) {
  std::vector<Roman> numerals = all_numerals();
  EXPECT_TRUE(std::ranges::adjacent_find(numerals, std::greater_equal<>()) == numerals.end());
  // "#I" and "bII" sound alike, but degree decides before alteration, so "#I" is lower.
  EXPECT_LT(roman("#I"), roman("bII"));
}

TEST(Roman, EquivComparesPitchClasses) {
  EXPECT_TRUE(roman("#IV").equiv(roman("bV")));
  // "#VII" is 11 + 1 = 12 semitones, which folds to 0, the same as "I".
  EXPECT_TRUE(roman("I").equiv(roman("#VII")));
  EXPECT_TRUE(roman("bII").equiv(roman("#I")));
  EXPECT_NE(roman("bII"), roman("#I"));
  EXPECT_FALSE(roman("IV").equiv(roman("V")));
}

TEST(Roman, SubRomanIsTheIntervalUp) {
  EXPECT_EQ(roman("V").sub_roman(roman("I")), interval("5"));
  EXPECT_EQ(roman("I").sub_roman(roman("V")), interval("4"));
  EXPECT_EQ(roman("bVII").sub_roman(roman("IV")), interval("4"));
}

TEST(Roman, NumeralOfAChordRootInAKey) {
  Note root = Note::of_string("Bb");
  // sub_note gives the interval up from the key note to the root: Bb over C is a flat seventh, Bb
  // over Eb a fifth.
  EXPECT_EQ(Roman::of_interval(root.sub_note(Note::of_string("C"))).to_string(), "bVII");
  EXPECT_EQ(Roman::of_interval(root.sub_note(Note::of_string("Eb"))).to_string(), "V");
}

TEST(Roman, NumeralLengthTakesTheLongestNumeral) {
  struct Case {
    const char* text;
    std::size_t length;
  };
  for (const Case& c : {Case{"IVm7", 2}, Case{"IIIm", 3}, Case{"IIm7", 2}, Case{"VII7", 3}, Case{"VIm", 2},
                        Case{"V7", 1}, Case{"IMaj", 1}, Case{"m7", 0}, Case{"", 0}}) {
    // The longest numeral wins: "IIIm" reads three letters and "VII7" three, while "IVm7" stops at
    // "IV"; "IMaj" takes only "I", and text starting with no numeral gives 0.
    EXPECT_EQ(Roman::numeral_length(c.text), c.length) << c.text;
  }
}

}  // namespace
}  // namespace sorvo
