/*
 * Checks that a roman chord splits into a numeral, with at most one accidental, and a kind from a
 * fixed set. It then prints back as the same text. The numeral is read greedily, so leftover
 * numeral letters end up in the kind and fail there. Comparison orders by numeral, then by the
 * kind's name byte by byte.
 */
#include "chords/roman_chord.h"

#include <gtest/gtest.h>

#include <string>

#include "chords/chord_kind.h"
#include "support/failure_message.h"

namespace sorvo {
namespace {

using testing::failure_message;

RomanChord roman_chord(std::string_view text) { return RomanChord::of_string(text); }

TEST(RomanChord, SplitsNumeralAndKindTakingTheLongestNumeral) {
  struct Case {
    const char* text;
    const char* root;
    const char* kind;
  };
  // The greedy split reads IIIm7 as III plus m7, not II plus Im7, and IV7 as IV rather than I.
  for (const Case& c : {Case{"bVIIm7b5", "bVII", "m7b5"}, Case{"IMaj", "I", "Maj"}, Case{"IIIm7", "III", "m7"},
                        Case{"IIm7", "II", "m7"}, Case{"VIm", "VI", "m"}, Case{"IV7", "IV", "7"},
                        Case{"VII7", "VII", "7"}, Case{"V7", "V", "7"}, Case{"#IVm7b5", "#IV", "m7b5"},
                        Case{"bIIImMaj7", "bIII", "mMaj7"}, Case{"Im6", "I", "m6"}, Case{"VIIdim", "VII", "dim"}}) {
    RomanChord chord = roman_chord(c.text);
    EXPECT_EQ(chord.root(), Roman::of_string(c.root)) << c.text;
    EXPECT_EQ(chord_kind::name(chord.kind()), c.kind) << c.text;
    // Every accepted case prints back byte for byte as written.
    EXPECT_EQ(chord.to_string(), c.text);
  }
}

TEST(RomanChord, FailuresNameTheFaultyText) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : {
           // Numeral errors report the whole text: a doubled accidental, lower-case numerals, a
           // lone accidental or no numeral at all.
           Case{"bbVII7", "Invalid roman chord: bbVII7"},
           Case{"##IV7", "Invalid roman chord: ##IV7"},
           Case{"ii7", "Invalid roman chord: ii7"},
           Case{"", "Invalid roman chord: "},
           Case{"b", "Invalid roman chord: b"},
           Case{"m7", "Invalid roman chord: m7"},
           Case{" V7", "Invalid roman chord:  V7"},
           Case{"V9", "Invalid kind: 9"},
           Case{"V", "Invalid kind: "},
           Case{"V??", "Invalid kind: ??"},
           // The longest numeral is taken, so a fourth I belongs to the kind.
           Case{"IIIIm7", "Invalid kind: Im7"},
           Case{"VIII7", "Invalid kind: I7"},
           Case{"IV 7", "Invalid kind:  7"},
       }) {
    EXPECT_EQ(failure_message([&] { roman_chord(c.text); }), c.message) << c.text;
  }
}

TEST(RomanChord, ComparesNumeralThenKindBytewise) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Kinds compare as bytes, so upper-case letters and digits sort before lower case: 7 before m7,
  // Maj before dim, and m7b5 before mMaj7 because '7' is below 'M'.
  for (const Case& c : {Case{"V7", "Vm7", -1}, Case{"V7", "V7", 0}, Case{"IMaj", "IIm7", -1},
                        Case{"#IVm7b5", "bVMaj", -1}, Case{"VMaj", "Vdim", -1}, Case{"Vm7b5", "VmMaj7", -1}}) {
    EXPECT_EQ(RomanChord::compare(roman_chord(c.a), roman_chord(c.b)), c.order) << c.a << " ? " << c.b;
    EXPECT_EQ(RomanChord::compare(roman_chord(c.b), roman_chord(c.a)), -c.order) << c.b << " ? " << c.a;
  }
  // Parsing gives the same value as building the chord from a numeral and ChordKind::MinorSeventh.
  EXPECT_EQ(roman_chord("IIm7"), RomanChord(Roman::of_string("II"), ChordKind::MinorSeventh));
}

}  // namespace
}  // namespace sorvo
