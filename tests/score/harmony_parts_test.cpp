/*
 * Tests harmony_parts, which splits a chord into a MusicXML harmony kind, the suffix as written,
 * degree changes and an optional bass. shown prints the parts as one line so each expectation
 * stays compact, and read_back writes the parts out as a MusicXML written harmony and passes them
 * to the importer's harmony reader to check the round trip. The first test fixes the kind and
 * degrees chosen for particular symbols; the second crosses every suffix with several roots and
 * basses and expects each chord to come back as its own string.
 */
#include "score/harmony_parts.h"

#include <gtest/gtest.h>

#include <string>

#include "import/musicxml/harmony.h"

namespace sorvo::score {
namespace {

// The parts as one line: "kind 'text' degrees /bass".
std::string shown(const HarmonyParts& parts) {
  // kind is converted to std::string before it is joined, and the text is quoted only when
  // present, so "C" shows '' while "C:1" shows none.
  std::string text = parts.root.to_string() + " " + std::string(parts.kind);
  if (parts.text) text += " '" + *parts.text + "'";
  for (const DegreeChange& degree : parts.degrees) {
    text += " " + std::string(degree.type) + " " + std::to_string(degree.value) + "/" + std::to_string(degree.alter);
  }
  if (parts.bass) text += " /" + parts.bass->to_string();
  return text;
}

// The symbol is passed alongside the parsed chord; the cases show its suffix kept as the text.
HarmonyParts parts_of(const std::string& symbol) { return harmony_parts(Chord::of_string(symbol), symbol); }

TEST(HarmonyParts, TheNearestKindAndTheDegreesThatMakeTheChord) {
  struct Case {
    std::string symbol;
    std::string parts;
  };
  for (const Case& c : {
           // Each line reads root, kind, quoted text, then type value/alter per degree and /bass:
           // G7b9 is a dominant kind plus add 9 with alter -1, while C13b9 alters the ninth
           // already in the dominant-13th kind.
           Case{"C", "C major ''"},
           Case{"Bbm7", "Bb minor-seventh 'm7'"},
           Case{"F#m7b5", "F# half-diminished 'm7b5'"},
           Case{"Cdim", "C diminished-seventh 'dim'"},  // the suffix as written
           Case{"G7b9", "G dominant '7b9' add 9/-1"},
           Case{"C69", "C major-sixth '69' add 9/0"},
           Case{"C7sus", "C suspended-fourth '7sus' add 7/0"},
           Case{"C7#5#9", "C augmented-seventh '7#5#9' add 9/1"},
           Case{"C13b9", "C dominant-13th '13b9' alter 9/-1"},
           // A list is printed by the name musicians write for it, where it has one.
           Case{"C:3.b7.b9.#9.#11.b13", "C dominant '7alt' subtract 5/0 add 9/-1 add 9/1 add 11/1 add 13/-1"},
           Case{"C:3.5.b7.b13/E", "C dominant '7b13' add 13/-1 /E"},
           Case{"C:1", "C pedal"},
           Case{"C:3.5.b7.#9", "C dominant '7#9' add 9/1"},  // named as the chord table names it
           Case{"C7/E", "C dominant '7' /E"},
           Case{"Ebm7/Db", "Eb minor-seventh 'm7' /Db"},
       }) {
    EXPECT_EQ(shown(parts_of(c.symbol)), c.parts) << c.symbol;
  }
}

// What the MusicXML reader makes of the parts.
std::string read_back(const HarmonyParts& parts) {
  import::musicxml::WrittenHarmony written;
  // Root and bass are written as a step letter and an alter string, the form a MusicXML harmony
  // holds them in.
  written.root_step = std::string(1, "CDEFGAB"[parts.root.n()]);
  written.root_alter = std::to_string(parts.root.alt());
  written.kind = parts.kind;
  // An absent text is written as an empty kind text.
  written.kind_text = parts.text.value_or("");
  for (const DegreeChange& degree : parts.degrees) {
    written.degrees.push_back({std::to_string(degree.value), std::to_string(degree.alter), std::string(degree.type)});
  }
  if (parts.bass) {
    written.bass_step = std::string(1, "CDEFGAB"[parts.bass->n()]);
    written.bass_alter = std::to_string(parts.bass->alt());
  }
  const std::optional<import::musicxml::HarmonyReading> reading = import::musicxml::read_harmony(written);
  // A failed reading gives a marker and a reading that notes something lost shows the note, so
  // either one fails the comparison with the chord's string and says why.
  if (!reading) return "(unreadable)";
  return reading->note ? "(lost: " + *reading->note + ")" : reading->symbol;
}

TEST(HarmonyParts, EveryChordReadsBackAsItself) {
  // Every suffix of the chord table, chords the table has no name for, and
  // roots and basses with accidentals.
  for (const std::string suffix :
       {"", "Maj7", "Maj9", "6", "69", "Maj7#11", "sus", "7sus", "9sus", "m", "m7", "m9", "m11", "m6", "mMaj7",
        "m7b5", "dim", "dim7", "7", "9", "13", "7b9", "13b9", "7#9", "13#9", "7b5", "9b5", "7#5", "7+", "9#5",
        "9+", "7#5#9", "7b5b9", "7#5b9", "7b5#9", "7#11", "9#11", "+", "aug", ":5", ":2.3.5", ":3.5.9", ":b3.b5",
        ":2.5", ":3.5.7.9.13", ":3.b7.b9.#9.#11.b13", ":3.4.5.b7", ":2.4.5", ":1", ":b3.5.b6", ":3.5.b7.9.11"}) {
    // Four roots by three basses give twelve symbols per suffix, covering sharps, flats and a bass
    // on each.
    for (const std::string root : {"C", "Bb", "F#", "Cb"}) {
      for (const std::string bass : {"", "/E", "/Ab"}) {
        const std::string symbol = root + suffix + bass;
        const Chord chord = Chord::of_string(symbol);
        // The expectation is the chord's own string, not the symbol, because a colon list may be
        // printed under the name musicians use for it.
        EXPECT_EQ(read_back(harmony_parts(chord, symbol)), chord.to_string()) << symbol;
      }
    }
  }
}

}  // namespace
}  // namespace sorvo::score
