/*
 * Checks the text that label gives for each kind of reading, and how Numeral values are spelled
 * and parsed. Labels are compared against RomanChord spelling, target suffixes and parenthesised
 * forms.
 */
#include <sorvo/reading.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "chords/chord_kind.h"
#include "chords/roman_chord.h"
#include "theory/roman.h"

namespace sorvo {
namespace {

// Parses Roman text such as "bIII" into a Numeral.
Numeral numeral(const char* text) { return Roman::of_string(text).to_numeral(); }

TEST(Labels, EveryRomanChordReadsAsWritten) {
  // Covers degrees 1 to 7 with alterations from -2 to 2, for every chord kind. A plain OnDegree
  // reading matches RomanChord's text, and the same reading flagged true gives an empty label.
  for (int degree = 1; degree <= 7; ++degree) {
    for (int alt = -2; alt <= 2; ++alt) {
      const Numeral n{static_cast<std::int8_t>(degree), static_cast<std::int8_t>(alt)};
      for (ChordKind kind : chord_kind::all) {
        const std::string text = RomanChord(Roman::of_numeral(n), kind).to_string();
        EXPECT_EQ(label(Reading{reading::OnDegree{n, kind}}), text);
        EXPECT_EQ(label(Reading{reading::OnDegree{n, kind}, true}), "");
      }
      // An unresolved dominant prints as its numeral plus "7", in parentheses.
      EXPECT_EQ(label(Reading{reading::UnresolvedDominant{n}}), "(" + n.text() + "7)");
    }
  }
}

TEST(Labels, ResolutionsNameTheirTargetUnlessItIsTheTonic) {
  const struct {
    Function function;
    const char* label;
  } cases[] = {
      {reading::Dominant{numeral("I")}, "V7"},
      {reading::TritoneSubstitute{numeral("I")}, "subV7"},
      {reading::Dominant{numeral("II")}, "V7/II"},
      {reading::TritoneSubstitute{numeral("bVI")}, "subV7/bVI"},
      {reading::Dominant{numeral("#IV")}, "V7/#IV"},
      {reading::Dominant{numeral("VI"), true}, "(V7/VI)"},
      {reading::TritoneSubstitute{numeral("V"), true}, "(subV7/V)"},
      {reading::NoReading{}, "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(label(Reading{c.function}), c.label);
  EXPECT_EQ(label(Reading{reading::NoReading{}, true}), "");
}

TEST(Labels, ALabelIsOneTextForTheWholeRun) {
  const Reading reading{reading::Dominant{numeral("II")}};
  // Equal readings give labels that point at the same character data, so label hands out a view of
  // one stored text rather than building a new string each time.
  EXPECT_EQ(label(reading).data(), label(Reading{reading::Dominant{numeral("II")}}).data());
}

TEST(Labels, NumeralsFollowTheSpelling) {
  EXPECT_EQ(numeral("bIII"), (Numeral{3, -1}));
  EXPECT_EQ((Numeral{2, 1}).text(), "#II");
  EXPECT_TRUE((Numeral{1, 0}).is_tonic());
  // An altered first degree is not the tonic.
  EXPECT_FALSE((Numeral{1, -1}).is_tonic());
}

}  // namespace
}  // namespace sorvo
