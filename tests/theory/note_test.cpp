/*
 * Checks that a Note, a letter from C to B with up to two flats or sharps, parses and prints,
 * orders by spelling, numbers itself with index and gives its pitch class with semi. It also
 * checks adding and subtracting intervals, and sub_note, which gives the interval up from one note
 * to another. Any result needing a third accidental fails with a message naming both operands.
 * all_notes lists the 35 notes in ascending order. The last test runs every note against every
 * simple interval and checks that the operations undo one another and agree on pitch.
 */
#include "theory/note.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/failure_message.h"

namespace sorvo {
namespace {

using testing::failure_message;

Note note(std::string_view text) { return Note::of_string(text); }
Interval interval(std::string_view text) { return Interval::of_string(text); }

// Every note, letter by letter and from bb to ## within a letter.
std::vector<Note> all_notes() {
  std::vector<Note> notes;
  // n counts letters up from C, so B is 6; the 7 by 5 loop makes 35 notes.
  for (int n = 0; n <= 6; ++n) {
    for (int alt = -2; alt <= 2; ++alt) notes.push_back(Note::of_n_alt(n, alt));
  }
  return notes;
}

TEST(Note, ParsesLetterAndAccidental) {
  struct Case {
    const char* text;
    int n, alt;
  };
  // "A#" gives n 5 and alt 1; "Cb" keeps letter C and does not become B.
  for (const Case& c : {Case{"Bb", 6, -1}, Case{"F##", 3, 2}, Case{"Cb", 0, -1}, Case{"C", 0, 0},
                        Case{"Cbb", 0, -2}, Case{"B##", 6, 2}, Case{"A#", 5, 1}}) {
    Note parsed = note(c.text);
    EXPECT_EQ(parsed.n(), c.n) << c.text;
    EXPECT_EQ(parsed.alt(), c.alt) << c.text;
  }
}

TEST(Note, EveryNotePrintsAndParsesBack) {
  for (Note x : all_notes()) EXPECT_EQ(note(x.to_string()), x) << x.to_string();
  EXPECT_EQ(Note::of_n_alt(6, -1).to_string(), "Bb");
  EXPECT_EQ(Note::of_n_alt(3, 2).to_string(), "F##");
}

TEST(Note, RejectsTextsOutsideTheGrammar) {
  // Only "b" and "#" are accidentals, so "Cx" fails, and lowercase "c" is not a letter.
  for (const char* text : {"H", "c", "Bbbb", "B#b", "C4", "", " C", "C ", "b", "#", "Cx", "C#b"}) {
    EXPECT_EQ(failure_message([&] { note(text); }), "Invalid note: " + std::string(text));
  }
}

TEST(Note, OfNAltChecksTheLetterFirst) {
  EXPECT_EQ(failure_message([] { Note::of_n_alt(7, 0); }), "Invalid n: 7");
  EXPECT_EQ(failure_message([] { Note::of_n_alt(-1, 0); }), "Invalid n: -1");
  EXPECT_EQ(failure_message([] { Note::of_n_alt(0, 3); }), "Invalid alt: 3");
  EXPECT_EQ(failure_message([] { Note::of_n_alt(0, -3); }), "Invalid alt: -3");
  // With both parts out of range, only the letter is reported.
  EXPECT_EQ(failure_message([] { Note::of_n_alt(9, 9); }), "Invalid n: 9");
}

TEST(Note, OrdersByLetterThenAlteration) {
  std::vector<Note> notes = all_notes();
  EXPECT_TRUE(std::ranges::adjacent_find(notes, std::greater_equal<>()) == notes.end());
  // "C##" and "Dbb" sound alike, but C comes first by letter, so it is lower.
  EXPECT_LT(note("C##"), note("Dbb"));
  EXPECT_NE(note("C#"), note("Db"));
}

TEST(Note, IndexNumbersTheNotesInOrder) {
  const std::vector<Note> notes = all_notes();
  ASSERT_EQ(static_cast<int>(notes.size()), Note::count);
  // Because all_notes runs letter by letter and alteration within a letter, index must equal n * 5
  // + alt + 2; for example Bb is 6 * 5 - 1 + 2 = 31.
  for (int i = 0; i < Note::count; ++i) EXPECT_EQ(notes[static_cast<std::size_t>(i)].index(), i);
}

TEST(Note, SemiIsThePitchClass) {
  struct Case {
    const char* text;
    int semi;
  };
  for (const Case& c : {Case{"C", 0}, Case{"Cb", 11}, Case{"B#", 0}, Case{"Cbb", 10}, Case{"B##", 1},
                        Case{"F#", 6}, Case{"Gb", 6}, Case{"A", 9}}) {
    // Pitch wraps around the octave: "Cb" is 0 - 1, giving 11, and "B##" is 11 + 2 = 13, giving 1.
    EXPECT_EQ(note(c.text).semi(), c.semi) << c.text;
  }
}

TEST(Note, AddsIntervals) {
  struct Case {
    const char* note;
    const char* interval;
    const char* result;
  };
  for (const Case& c : {Case{"C", "b7", "Bb"}, Case{"D", "3", "F#"}, Case{"G", "9", "A"}, Case{"Bb", "#11", "E"},
                        Case{"E", "#5", "B#"}, Case{"B", "b9", "C"}, Case{"Cb", "7", "Bb"}, Case{"C", "1", "C"}}) {
    // The letter moves by the degree and the alteration makes up the pitch: E + #5 lands on letter
    // B at pitch 4 + 8 = 12, giving 0, one above B's 11, hence "B#"; B + b9 folds to a second,
    // lands on C at 11 + 1, giving 0, hence plain "C".
    EXPECT_EQ(note(c.note).add_interval(interval(c.interval)).to_string(), c.result) << c.note << " + " << c.interval;
  }
}

TEST(Note, AdditionBeyondADoubleAccidentalFails) {
  // B# + #5 lands on letter F at pitch 8, three above F's 5; Cbb + b3 lands on E at pitch 1, three
  // below E's 4.
  EXPECT_EQ(failure_message([] { note("B#").add_interval(interval("#5")); }), "B# + #5 results in invalid note");
  EXPECT_EQ(failure_message([] { note("Cbb").add_interval(interval("b3")); }), "Cbb + b3 results in invalid note");
}

TEST(Note, SubtractsIntervals) {
  struct Case {
    const char* note;
    const char* interval;
    const char* result;
  };
  for (const Case& c : {Case{"C", "b7", "D"}, Case{"F", "5", "Bb"}, Case{"D", "9", "C"}, Case{"C", "3", "Ab"},
                        Case{"C", "1", "C"}}) {
    // C - b7 goes six letters down to D at pitch 0 - 10, giving 2, D itself; C - 3 lands on A at
    // pitch 8, one below A's 9, hence "Ab".
    EXPECT_EQ(note(c.note).sub_interval(interval(c.interval)).to_string(), c.result) << c.note << " - " << c.interval;
  }
}

TEST(Note, SubtractionBeyondADoubleAccidentalFails) {
  // A major seventh below Cbb would be D with three flats.
  EXPECT_EQ(failure_message([] { note("Cbb").sub_interval(interval("7")); }), "Cbb - 7 results in invalid note");
  // B## - b3 lands on letter G at pitch 1 - 3, giving 10, three above G's 7.
  EXPECT_EQ(failure_message([] { note("B##").sub_interval(interval("b3")); }), "B## - b3 results in invalid note");
}

TEST(Note, SubNoteGivesTheSimpleIntervalUp) {
  struct Case {
    const char* a;
    const char* b;
    const char* interval;
  };
  for (const Case& c : {Case{"F", "G", "b7"}, Case{"E", "C", "3"}, Case{"Gb", "C", "b5"}, Case{"F#", "C", "#4"},
                        Case{"C", "F#", "b5"}, Case{"B#", "C", "#7"}, Case{"C", "C", "1"}, Case{"C", "B", "b2"}}) {
    // a.sub_note(b) measures upward from b to a: from F# up to C is a fifth of 6 semitones, one
    // short of 7, hence "b5"; from B up to C is a second of 1 semitone, one short of 2, hence
    // "b2".
    EXPECT_EQ(note(c.a).sub_note(note(c.b)).to_string(), c.interval) << c.a << " - " << c.b;
  }
}

// The message uses the form "a - b results in invalid interval", in the same order as the call.
TEST(Note, SubNoteBeyondADoubleAccidentalFails) {
  // The second above B# would need an alteration of 9.
  EXPECT_EQ(failure_message([] { note("Cb").sub_note(note("B#")); }), "Cb - B# results in invalid interval");
}

// Adding and subtracting undo each other for every note and simple interval
// that can be spelled, and a compound interval lands where its simple one does.
TEST(Note, ArithmeticIsConsistentOverAllNotesAndIntervals) {
  for (Note root : all_notes()) {
    for (int i = 0; i <= 6; ++i) {
      for (int alt = -2; alt <= 2; ++alt) {
        Interval simple = Interval::of_i_alt(i, alt);
        Note above = root;
        // A pair whose sum needs a third accidental throws; continue skips it, so only spellable
        // pairs are checked.
        try {
          above = root.add_interval(simple);
        } catch (const Failure&) {
          continue;
        }
        // SCOPED_TRACE prefixes any failure below with the pair, as a loop of 175 pairs gives no
        // other clue.
        SCOPED_TRACE(root.to_string() + " + " + simple.to_string());
        EXPECT_EQ(above.sub_note(root), simple);
        EXPECT_EQ(above.sub_interval(simple), root);
        // Both semis lie in 0 to 11, so their sum is nonnegative and % 12 gives the folded pitch.
        EXPECT_EQ(above.semi(), (root.semi() + simple.semi()) % 12);
        // i + 7 is the same degree an octave up; the highest degree index is 12, so only seconds
        // through sixths (i up to 5) have a compound form to compare.
        if (i < 6) {
          EXPECT_EQ(root.add_interval(Interval::of_i_alt(i + 7, alt)), above);
        }
      }
    }
  }
}

}  // namespace
}  // namespace sorvo
