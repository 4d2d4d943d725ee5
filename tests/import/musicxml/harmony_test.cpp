#include "import/musicxml/harmony.h"

#include <gtest/gtest.h>

namespace sorvo::import::musicxml {
namespace {

std::string symbol(const WrittenHarmony& harmony) {
  std::optional<HarmonyReading> reading = read_harmony(harmony);
  return reading ? reading->symbol : "(none)";
}

TEST(MusicxmlHarmony, EveryKindIsReadAsTheChordOfItsNotes) {
  struct Case {
    std::string kind;
    std::string symbol;
  };
  for (const Case& c : {Case{"major", "C"}, Case{"", "C"}, Case{"minor", "Cm"}, Case{"augmented", "Caug"},
                        Case{"diminished", "C:b3.b5"}, Case{"dominant", "C7"}, Case{"major-seventh", "CMaj7"},
                        Case{"minor-seventh", "Cm7"}, Case{"diminished-seventh", "Cdim7"},
                        Case{"augmented-seventh", "C7+"}, Case{"half-diminished", "Cm7b5"},
                        Case{"major-minor", "CmMaj7"}, Case{"major-sixth", "C6"}, Case{"minor-sixth", "Cm6"},
                        Case{"dominant-ninth", "C9"}, Case{"major-ninth", "CMaj9"}, Case{"minor-ninth", "Cm9"},
                        Case{"dominant-11th", "C:3.5.b7.9.11"}, Case{"major-11th", "C:3.5.7.9.11"},
                        Case{"minor-11th", "Cm11"}, Case{"dominant-13th", "C13"}, Case{"major-13th", "C:3.5.7.9.13"},
                        Case{"minor-13th", "C:b3.5.b7.9.11.13"}, Case{"suspended-second", "C:2.5"},
                        Case{"suspended-fourth", "Csus"}, Case{"Neapolitan", "C"}, Case{"Italian", "C:3.b7"},
                        Case{"French", "C7b5"}, Case{"German", "C7"}, Case{"pedal", "C:1"}, Case{"power", "C:5"},
                        Case{"Tristan", "Cm7b5"}, Case{"none", ""}}) {
    EXPECT_EQ(symbol({"C", "", c.kind, "", {}, "", "", ""}), c.symbol) << c.kind;
  }
}

TEST(MusicxmlHarmony, RootsBassesInversionsAndDegrees) {
  struct Case {
    WrittenHarmony harmony;
    std::string symbol;
  };
  for (const Case& c : {
           Case{{"B", "-1", "minor-seventh", "", {}, "", "", ""}, "Bbm7"},
           // Double sharps and flats on the neighbouring letter, as the analysis reads them.
           Case{{"F", "-2", "major", "", {}, "C", "", ""}, "Eb/C"},
           Case{{"E", "2", "dominant", "", {}, "B", "-2", ""}, "F#7/A"},
           Case{{"D", "-2", "minor", "", {}, "", "", ""}, "Cm"},
           Case{{"G", "1.0", "major", "", {}, "D", "1", ""}, "G#/D#"},
           Case{{"F", "1", "major", "", {}, "", "", "2"}, "F#/C#"},
           Case{{"C", "", "dominant", "", {}, "", "", "3"}, "C7/Bb"},
           Case{{"C", "", "major-seventh", "", {{"11", "1", "add"}}, "", "", ""}, "CMaj7#11"},
           Case{{"B", "", "dominant", "", {{"5", "1", "alter"}, {"9", "1", "add"}}, "", "", ""}, "B7#5#9"},
           Case{{"C", "", "major", "", {{"3", "", "subtract"}, {"5", "-1", "alter"}}, "", "", ""}, "C:b5"},
           // An alteration of a note the chord does not hold adds it.
           Case{{"C", "", "minor-seventh", "", {{"9", "-1", "alter"}}, "", "", ""}, "C:b3.5.b7.b9"},
       }) {
    EXPECT_EQ(symbol(c.harmony), c.symbol) << written_name(c.harmony);
  }
}

TEST(MusicxmlHarmony, WhatCannotBeCarriedOverIsNamedInTheNote) {
  std::optional<HarmonyReading> other = read_harmony({"C", "", "other", "weird", {}, "", "", ""});
  ASSERT_TRUE(other);
  EXPECT_EQ(other->symbol, "C");
  EXPECT_EQ(other->note, "Cweird read as C");
  EXPECT_EQ(read_harmony({"C", "", "other", "", {}, "", "", ""})->note, "C other read as C");
  // The printed text of an unknown kind is read where it is a quality.
  EXPECT_EQ(symbol({"D", "", "other", "m7", {}, "", "", ""}), "Dm7");
  std::optional<HarmonyReading> rootless = read_harmony({"C", "", "major", "", {{"1", "", "subtract"}, {"6", "-1", "add"}}, "", "", ""});
  ASSERT_TRUE(rootless);
  EXPECT_EQ(rootless->note, "C(subtract 1, add b6) read as C:3.5.b6");
  EXPECT_FALSE(read_harmony({"C", "", "major", "", {}, "", "", ""})->note);
  EXPECT_EQ(read_harmony({"C", "", "major", "", {}, "X", "", ""})->note, "C/X read as C");
  EXPECT_EQ(read_harmony({"F", "-2", "major", "", {}, "C", "", ""})->note, "Fbb/C read as Eb/C");
  // A root that is no note gives no chord: the tune cannot be written.
  EXPECT_FALSE(read_harmony({"H", "", "major", "", {}, "", "", ""}));
  EXPECT_FALSE(read_harmony({"C", "0.5", "major", "", {}, "", "", ""}));
}

}  // namespace
}  // namespace sorvo::import::musicxml
