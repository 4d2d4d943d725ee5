#include "import/musicxml/harmony.h"

#include <gtest/gtest.h>

#include "chords/chord.h"
#include "chords/interval_list.h"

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
                        Case{"minor-11th", "Cm11"}, Case{"dominant-13th", "C13"}, Case{"major-13th", "C:3.5.7.9.11.13"},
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

// The notes of the chord read, above its root: "b3.5.7".
std::string notes(const WrittenHarmony& harmony) {
  std::optional<HarmonyReading> reading = read_harmony(harmony);
  if (!reading) return "(none)";
  return interval_list::to_string(Chord::of_string(reading->symbol).intervals());
}

// An altered degree moves the note the kind holds; an added one is measured
// from a dominant chord (its seventh is minor); a subtracted one takes away
// what the kind holds of that degree; kind "other" holds its added degrees
// alone. The 11th and 13th chords hold every degree up to theirs.
TEST(MusicxmlHarmony, DegreesChangeTheKindsNotesAsTheStandardSays) {
  struct Case {
    std::string kind;
    std::vector<Degree> degrees;
    std::string notes;
  };
  for (const Case& c : {
           // Alterations, from the kind's own degree.
           Case{"minor", {{"3", "1", "alter"}}, "3.5"},
           Case{"minor", {{"3", "-1", "alter"}}, "bb3.5"},
           Case{"major", {{"3", "-1", "alter"}}, "b3.5"},
           Case{"major", {{"5", "1", "alter"}}, "3.#5"},
           Case{"diminished", {{"5", "1", "alter"}}, "b3.5"},
           Case{"augmented", {{"5", "-1", "alter"}}, "3.5"},
           Case{"minor-seventh", {{"7", "1", "alter"}}, "b3.5.7"},
           Case{"dominant", {{"7", "1", "alter"}}, "3.5.7"},
           Case{"major-seventh", {{"7", "-1", "alter"}}, "3.5.b7"},
           Case{"half-diminished", {{"5", "1", "alter"}}, "b3.5.b7"},
           Case{"augmented-seventh", {{"5", "-1", "alter"}}, "3.5.b7"},
           Case{"dominant", {{"5", "-1", "alter"}}, "3.b5.b7"},
           Case{"dominant-ninth", {{"9", "-1", "alter"}}, "3.5.b7.b9"},
           Case{"dominant-13th", {{"9", "1", "alter"}, {"11", "1", "alter"}}, "3.5.b7.#9.#11.13"},
           Case{"minor-sixth", {{"6", "-1", "alter"}}, "b3.5.b6"},
           Case{"dominant", {{"7", "0", "alter"}}, "3.5.b7"},
           // An alteration the kind has no note for is measured as an addition.
           Case{"minor-seventh", {{"9", "-1", "alter"}}, "b3.5.b7.b9"},
           Case{"major", {{"7", "0", "alter"}}, "3.5.b7"},
           // Additions, from a dominant chord.
           Case{"major", {{"7", "0", "add"}}, "3.5.b7"},
           Case{"major", {{"7", "1", "add"}}, "3.5.7"},
           Case{"minor", {{"7", "0", "add"}}, "b3.5.b7"},
           Case{"suspended-fourth", {{"7", "0", "add"}}, "4.5.b7"},
           Case{"suspended-fourth", {{"7", "0", "add"}, {"9", "0", "add"}}, "4.5.b7.9"},
           Case{"suspended-second", {{"7", "", "add"}}, "2.5.b7"},
           Case{"major", {{"9", "0", "add"}}, "3.5.9"},
           Case{"major", {{"2", "0", "add"}}, "2.3.5"},
           Case{"major-seventh", {{"11", "1", "add"}}, "3.5.7.#11"},
           Case{"dominant", {{"13", "-1", "add"}}, "3.5.b7.b13"},
           Case{"major", {{"6", "0", "add"}}, "3.5.6"},
           Case{"minor-seventh", {{"11", "0", "add"}}, "b3.5.b7.11"},
           // Subtractions.
           Case{"major", {{"5", "", "subtract"}}, "3"},
           Case{"dominant", {{"5", "0", "subtract"}}, "3.b7"},
           Case{"minor-seventh", {{"3", "0", "subtract"}}, "5.b7"},
           Case{"dominant-13th", {{"11", "0", "subtract"}}, "3.5.b7.9.13"},
           Case{"major", {{"3", "", "subtract"}, {"4", "", "add"}}, "4.5"},
           // Kind "other": only the added degrees.
           Case{"other", {{"3", "0", "add"}, {"5", "1", "add"}}, "3.#5"},
           Case{"other", {{"4", "0", "add"}, {"7", "0", "add"}}, "4.b7"},
           Case{"other", {{"5", "0", "add"}}, "5"},
           // The 11th and 13th chords by their definitions.
           Case{"major-13th", {}, "3.5.7.9.11.13"},
           Case{"dominant-13th", {}, "3.5.b7.9.11.13"},
           Case{"minor-13th", {}, "b3.5.b7.9.11.13"},
           Case{"major-11th", {}, "3.5.7.9.11"},
       }) {
    std::string changes;
    for (const Degree& degree : c.degrees) changes += " " + degree.type + " " + degree.value + "/" + degree.alter;
    EXPECT_EQ(notes({"C", "", c.kind, "", c.degrees, "", "", ""}), c.notes) << c.kind << changes;
  }
  // As chord symbols: the minor triad with its third raised is C major, the
  // minor seventh with its seventh raised the minor-major seventh.
  EXPECT_EQ(symbol({"C", "", "minor", "", {{"3", "1", "alter"}}, "", "", ""}), "C");
  EXPECT_EQ(symbol({"C", "", "minor-seventh", "", {{"7", "1", "alter"}}, "", "", ""}), "CmMaj7");
  EXPECT_EQ(symbol({"C", "", "suspended-fourth", "", {{"7", "0", "add"}}, "", "", ""}), "C7sus");
}

// Degrees that cannot be applied leave the chord as it was and are named in
// the note: an alteration beyond a double sharp or flat, a degree out of
// range, an unknown type, taking away the root.
TEST(MusicxmlHarmony, DegreesThatCannotBeAppliedAreReported) {
  for (const Degree& degree : {Degree{"3", "-2", "alter"}, Degree{"14", "0", "add"}, Degree{"0", "0", "add"},
                               Degree{"5", "x", "alter"}, Degree{"5", "1", "change"}, Degree{"1", "", "subtract"}}) {
    std::optional<HarmonyReading> reading = read_harmony({"C", "", "minor", "", {degree}, "", "", ""});
    ASSERT_TRUE(reading) << degree.value;
    EXPECT_EQ(reading->symbol, "Cm") << degree.value << " " << degree.alter << " " << degree.type;
    EXPECT_TRUE(reading->note) << degree.value;
  }
}

TEST(MusicxmlHarmony, WhatCannotBeCarriedOverIsNamedInTheNote) {
  std::optional<HarmonyReading> other = read_harmony({"C", "", "other", "weird", {}, "", "", ""});
  ASSERT_TRUE(other);
  // Kind "other" with no degree holds the root alone.
  EXPECT_EQ(other->symbol, "C:1");
  EXPECT_EQ(other->note, "Cweird read as C:1");
  EXPECT_EQ(read_harmony({"C", "", "other", "", {}, "", "", ""})->note, "C other read as C:1");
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
