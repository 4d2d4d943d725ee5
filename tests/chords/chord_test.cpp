/*
 * Checks that chord symbols parse into a root, a sorted interval list and a bass, print in a
 * canonical form, and turn into note names. Each canonical print must parse again to the same
 * text. Failures are checked through both the throwing of_string and the non-throwing read, which
 * must give the same message. Chord::compare is run in both argument orders, so every case also
 * checks that swapping the chords negates the result.
 */
#include "chords/chord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failure_message.h"

namespace sorvo {
namespace {

using testing::failure_message;

// Lets the expected root and bass strings of a case be compared as Note values rather than as
// text.
Note note(std::string_view text) { return Note::of_string(text); }

// Puts single spaces only between names, so an empty vector gives the empty string that the "C:"
// case expects.
std::string joined(const std::vector<Note>& notes) {
  std::string text;
  for (const Note& x : notes) {
    if (!text.empty()) text += ' ';
    text += x.to_string();
  }
  return text;
}

// The printed form uses a table name when the list has one (C+ prints as Caug, Cdim as Cdim7),
// keeps the colon form when it has none, and drops a bass that equals the root, as in C/C.
TEST(Chord, ParsesSymbolsAndPrintsThemCanonically) {
  struct Case {
    const char* text;
    const char* root;
    const char* chord_type;
    const char* bass;
    const char* printed;
  };
  for (const Case& c : {
           Case{"C", "C", "3.5", "C", "C"},
           Case{"Bb7", "Bb", "3.5.b7", "Bb", "Bb7"},
           Case{"F#m7b5", "F#", "b3.b5.b7", "F#", "F#m7b5"},
           Case{"C7/E", "C", "3.5.b7", "E", "C7/E"},
           Case{"C/C", "C", "3.5", "C", "C"},
           Case{"C+", "C", "3.#5", "C", "Caug"},
           Case{"Cdim", "C", "b3.b5.6", "C", "Cdim7"},
           Case{"G7#5", "G", "3.#5.b7", "G", "G7+"},
           Case{"Db:b7.3.5", "Db", "3.5.b7", "Db", "Db7"},
           Case{"Eb:3.5.b7.#9.b13", "Eb", "3.5.b7.#9.b13", "Eb", "Eb:3.5.b7.#9.b13"},
           Case{"Bbb7", "Bbb", "3.5.b7", "Bbb", "Bbb7"},
           Case{"Cbm", "Cb", "b3.5", "Cb", "Cbm"},
           Case{"Abm/Gb", "Ab", "b3.5", "Gb", "Abm/Gb"},
           Case{"C:", "C", "", "C", "C:"},
           Case{"F##", "F##", "3.5", "F##", "F##"},
           Case{"E/G##", "E", "3.5", "G##", "E/G##"},
       }) {
    // Labels every failure inside this iteration with the input text.
    SCOPED_TRACE(c.text);
    Chord chord = Chord::of_string(c.text);
    EXPECT_EQ(chord.root(), note(c.root));
    // Intervals come back sorted, so the written list b7.3.5 compares as 3.5.b7.
    EXPECT_EQ(interval_list::to_string(chord.intervals()), c.chord_type);
    // With no slash the bass is the root, as in C giving bass C.
    EXPECT_EQ(chord.bass(), note(c.bass));
    EXPECT_EQ(chord.to_string(), c.printed);
    // The canonical text must survive a second parse unchanged.
    EXPECT_EQ(Chord::of_string(chord.to_string()).to_string(), c.printed);
  }
}

// Upper notes are spelled by interval from the root letter, so Cb7 gets Bbb rather than A, and the
// empty list of "C:" gives no notes.
TEST(Chord, UpperNotesStandTheIntervalsAboveTheRoot) {
  struct Case {
    const char* text;
    const char* upper_notes;
  };
  for (const Case& c : {Case{"Bb7", "D F Ab"}, Case{"F#m7b5", "A C E"}, Case{"Cdim", "Eb Gb A"},
                        Case{"Cb7", "Eb Gb Bbb"}, Case{"C:", ""}, Case{"G13", "B D F A C E"}}) {
    EXPECT_EQ(joined(Chord::of_string(c.text).upper_notes()), c.upper_notes) << c.text;
  }
  // notes() puts the root first and then the upper notes, so the slash bass E shows up only as the
  // chord's third.
  EXPECT_EQ(joined(Chord::of_string("C7/E").notes()), "C E G Bb");
}

TEST(Chord, FailuresNameTheFaultyText) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Shape errors report the whole text, an unknown suffix reports only the suffix, and interval
  // and spelling errors report the bad item or the root and step.
  for (const Case& c : {
           Case{"H7", "Invalid chord: H7"},
           Case{"c7", "Invalid chord: c7"},
           Case{"C7/9", "Invalid chord: C7/9"},
           Case{"C/E/G", "Invalid chord: C/E/G"},
           Case{"C/", "Invalid chord: C/"},
           Case{"", "Invalid chord: "},
           Case{"C/e", "Invalid chord: C/e"},
           Case{" C", "Invalid chord:  C"},
           // The shape is checked before the suffix.
           Case{"Cmaj7/9", "Invalid chord: Cmaj7/9"},
           Case{"Cmaj7", "Unknown chord type: maj7"},
           Case{"C-7", "Unknown chord type: -7"},
           Case{"C13#11", "Unknown chord type: 13#11"},
           Case{"Cmaj7/E", "Unknown chord type: maj7"},
           Case{"Cb5", "Unknown chord type: 5"},
           Case{"C:3..5", "Invalid interval: "},
           Case{"C:3.q", "Invalid interval: q"},
           Case{"B#+", "B# + #5 results in invalid note"},
           Case{"Fbbdim", "Fbb + b3 results in invalid note"},
       }) {
    EXPECT_EQ(failure_message([&] { Chord::of_string(c.text); }), c.message) << c.text;
    // The entry that does not throw gives the same failure.
    const Outcome<Chord> read = Chord::read(c.text);
    ASSERT_TRUE(std::holds_alternative<Failure>(read)) << c.text;
    EXPECT_EQ(std::get<Failure>(read).message(), c.message) << c.text;
  }
  // The success path of read keeps the slash bass in its printed form.
  EXPECT_EQ(std::get<Chord>(Chord::read("Bb7/D")).to_string(), "Bb7/D");
}

TEST(Chord, ComparesRootThenTypeButNotBass) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Enharmonic roots are not equal: Db7 sorts after C#7 and Cb before C. The triad sorts before C7
  // because its list is a prefix.
  for (const Case& c : {Case{"C7", "C7/Bb", 0}, Case{"C", "C/E", 0}, Case{"C7", "Cm7", 1}, Case{"Db7", "C#7", 1},
                        Case{"Cb", "C", -1}, Case{"C", "C7", -1}}) {
    EXPECT_EQ(Chord::compare(Chord::of_string(c.a), Chord::of_string(c.b)), c.order) << c.a << " ? " << c.b;
    EXPECT_EQ(Chord::compare(Chord::of_string(c.b), Chord::of_string(c.a)), -c.order) << c.b << " ? " << c.a;
  }
}

}  // namespace
}  // namespace sorvo
