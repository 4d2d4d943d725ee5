#include "chords/chord_qualities.h"

#include <gtest/gtest.h>

namespace sorvo {
namespace {

TEST(ChordQualities, AnIntervalListIsShownByTheNameMusiciansWrite) {
  struct Case {
    const char* written;
    const char* shown;
  };
  for (const Case& c : {
           Case{"C:3.5.b7.b13", "C7b13"},
           Case{"C:3.b7.b9.#9.#11.b13", "C7alt"},
           Case{"C:3.b7.b9.#9.#11.b13/E", "C7alt/E"},
           Case{"Eb:3.5.b7.9.#11.13", "Eb13#11"},
           // The chord table's own name comes first.
           Case{"C:3.5.b7", "C7"},
           Case{"C:b3.b5.6", "Cdim7"},
           // Qualities in the chord table's words.
           Case{"C:b3.5.7.9", "CmMaj9"},
           Case{"C:3.5.7.9.13", "CMaj13"},
           Case{"C:b3.5.6.9", "Cm69"},
           Case{"C:b3.b5", "Cdim"},
           Case{"C:b3.b5.7", "CdimMaj7"},
           Case{"Bb:b3.b5.b7.9", "Bbm9b5"},
           // Where two qualities share a list, the one musicians write most.
           Case{"C:2.3.5", "Cadd2"},
           Case{"C:3.4.5.b7", "C7susadd3"},
           Case{"C:5", "C5"},
           // A list with no name, and chords written by name, stay as written.
           Case{"C:3.b9", "C:3.b9"},
           Case{"Cdim", "Cdim"},
           Case{"C7/E", "C7/E"},
       }) {
    EXPECT_EQ(chord_qualities::shown_symbol(c.written, Chord::of_string(c.written)), c.shown) << c.written;
  }
}

TEST(ChordQualities, IrealQualitiesGiveTheirIntervals) {
  EXPECT_EQ(chord_qualities::intervals("7alt"), "3.b7.b9.#9.#11.b13");
  EXPECT_EQ(chord_qualities::intervals("-^"), "b3.5.7");
  EXPECT_EQ(chord_qualities::intervals("^"), "3.5.7");
  EXPECT_FALSE(chord_qualities::intervals("7x"));
}

}  // namespace
}  // namespace sorvo
