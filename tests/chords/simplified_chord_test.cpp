#include "chords/simplified_chord.h"

#include <gtest/gtest.h>

#include "support/failure_message.h"

namespace sorvo {
namespace {

using testing::failure_message;

SimplifiedChord simple(std::string_view text) { return SimplifiedChord::of_symbol(text); }

TEST(SimplifiedChord, KeepsRootAndKindAndTheFullChord) {
  struct Case {
    const char* text;
    const char* printed;
    const char* original;
  };
  // The triad prints as Maj, extended dominants reduce to 7, and the original keeps its canonical
  // print, so F+ shows as Faug.
  for (const Case& c : {Case{"C7", "C7", "C7"}, Case{"Db", "DbMaj", "Db"}, Case{"Em7b5", "Em7b5", "Em7b5"},
                        Case{"Gsus", "G??", "Gsus"}, Case{"C7/E", "C7", "C7/E"}, Case{"F+", "F??", "Faug"},
                        Case{"Bb13b9", "Bb7", "Bb13b9"}, Case{"Ebdim", "Ebdim", "Ebdim7"}}) {
    SimplifiedChord chord = simple(c.text);
    EXPECT_EQ(chord.to_string(), c.printed) << c.text;
    EXPECT_EQ(chord.original().to_string(), c.original) << c.text;
    EXPECT_EQ(chord.root(), chord.original().root()) << c.text;
  }
}

TEST(SimplifiedChord, FailsAsTheChordParserDoes) {
  // Failures are the messages that Chord parsing gives, passed through unchanged.
  EXPECT_EQ(failure_message([] { simple("Hm7"); }), "Invalid chord: Hm7");
  EXPECT_EQ(failure_message([] { simple("Cmin7"); }), "Unknown chord type: min7");
}

TEST(SimplifiedChord, ComparesRootThenKindBytewise) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Kinds sort byte by byte: 7 < ?? < Maj < dim < m < m6 < m7 < m7b5 < mMaj7.
  for (const Case& c : {Case{"C7", "C9", 0}, Case{"C7", "Csus", -1}, Case{"Csus", "C", -1}, Case{"C", "Cdim", -1},
                        Case{"Cdim", "Cm", -1}, Case{"Cm", "Cm6", -1}, Case{"Cm6", "Cm7", -1},
                        Case{"Cm7", "Cm7b5", -1}, Case{"Cm7b5", "CmMaj7", -1}, Case{"C#m", "Db7", -1},
                        Case{"C7/E", "C7", 0}}) {
    EXPECT_EQ(SimplifiedChord::compare(simple(c.a), simple(c.b)), c.order) << c.a << " ? " << c.b;
    EXPECT_EQ(SimplifiedChord::compare(simple(c.b), simple(c.a)), -c.order) << c.b << " ? " << c.a;
  }
}

}  // namespace
}  // namespace sorvo
