/*
 * Tests the iReal chart reader two ways: chord_lines from the fixture turns a music string into
 * the written chart, checked over token and form cases that share one Case type, while ireal_tune
 * builds a whole Tune from a record. The Tune is checked for its name, composer and key, its notes
 * on what was left out or reread, skipping of empty charts, its sections as played and the symbols
 * it cannot write. The form cases cover repeats, endings, D.C., D.S. and codas played once
 * through.
 */
#include "import/ireal/chart.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "import/played_sections.h"

namespace sorvo::import {
namespace {

using testing::chord_lines;

// The description is printed when a case fails; the music is an iReal music string and the
// expected text is what the chart or section writer gives.
struct Case {
  const char* what;
  const char* music;
  const char* expected;
};

class IrealChartTest : public ::testing::TestWithParam<Case> {};

// Bars are written four to a line, each opened by "|"; a "_" lengthens the chord before it, as in
// T34D-7 G7|, which gives |Dm7 _ G7 |, the two-to-one split.
TEST_P(IrealChartTest, WritesTheBarsPlayedOnceThrough) {
  EXPECT_EQ(chord_lines(GetParam().music), GetParam().expected) << GetParam().what;
}

// T44, T34 and T12 set 4/4, 3/4 and 12/8; a minus is minor, ^ major, h half-diminished and o
// diminished, and a chord with no named quality is written as its root and degrees, such as
// C:3.4.5.b7.
INSTANTIATE_TEST_SUITE_P(
    Tokens, IrealChartTest,
    ::testing::Values(
        Case{"cells share the bar", "T44C^7 A-7 |D-7 G7 |", "|CMaj7 Am7 |Dm7 G7 |\n"},
        Case{"a chord lasts its empty cells", "T44C   |D-7   G7 |", "|C |Dm7 _ _ G7 |\n"},
        Case{"a comma takes no cell", "T44C^7 A-7,D-7|", "|CMaj7 _ Am7 Dm7 |\n"},
        Case{"blank bar holds the chord", "T44F7   |   |", "|F7 |F7 |\n"},
        Case{"no chord holds the chord before", "T44C7 n |", "|C7 |\n"},
        Case{"a no-chord mark opening the tune lengthens the first chord", "T44nD7,Eb7 |", "|D7 Eb7 |\n"},
        Case{"slash repeats the chord", "T44C7pD7p|", "|C7 D7 |\n"},
        Case{"invisible root keeps the chord with a new bass", "T44C7 W/E |", "|C7 C7/E |\n"},
        Case{"alternate chord is no part of the harmony", "T44C7(Db7) |", "|C7 |\n"},
        Case{"a small chord lasts one beat", "T44sC7   lD7 |C7   D7 |", "|C7 D7 |C7 _ _ D7 |\n"},
        Case{"Bolivia: an empty cell before LZ's bar line", "T44G-7 C7 |", "|Gm7 C7 |\n"},
        Case{"12/8 bars keep their chords' beats", "T12C7 F7 |G7   |", "|C7 F7 |G7 |\n"},
        Case{"markers never leak into chords", "T44*ASC7 |YUF7 |fQG7 |", "|C7 |F7 |G7 |\n"},
        Case{"half-diminished is not D-flat", "T44Dh7 G7b9 |", "|Dm7b5 G7b9 |\n"},
        Case{"7susadd3 is a chord", "T44C7susadd3 |", "|C:3.4.5.b7 |\n"},
        Case{"a typo keeps the chord that is there", "T44A7at D7 |", "|A7 D7 |\n"},
        Case{"the qualities", "T44C-7 C^7 |Ch7 Co7 |C7alt C13#11 |C69 Cadd9 |C+ Csus |",
             "|Cm7 CMaj7 |Cm7b5 Cdim7 |C:3.b7.b9.#9.#11.b13 C:3.5.b7.9.#11.13 |C69 C:3.5.9 |\n|Caug Csus |\n"},
        Case{"a chord's own text names it where it is a quality", "T44C*-^* |D*m7* Eb*dim* |C-^ |",
             "|CmMaj7 |Dm7 Eb:b3.b5 |CmMaj7 |\n"},
        Case{"a chord's own text that is no quality leaves the chord", "T44C*x2* |F7*+4* G |", "|C |F7 G |\n"},
        Case{"one-bar repeat", "T44C |x |D-7 |x |", "|C |C |Dm7 |Dm7 |\n"},
        Case{"Kcl spelled out is a bar line and x", "T44C7 |x|", "|C7 |C7 |\n"},
        Case{"two-bar repeat", "T44C |D7 |r|   |", "|C |D7 |C |D7 |\n"},
        Case{"3/4 and a two-to-one split", "T34D-7 G7|C |", "|Dm7 _ G7 |C |\n"},
        Case{"meter change writes a Meter line", "T44C |T34F |G |",
             "|C |\nMeter: 3/4\n|F |G |\n"}),
    [](const auto& info) { return std::to_string(info.index); });

// Expected text is the bars in played order: T44{C |N1D7 }N2E7 |F <D.C.>Z plays C D7 C E7 F, then
// goes back to the start with no repeat taken, so C E7 F, through the last ending.
INSTANTIATE_TEST_SUITE_P(
    Form, IrealChartTest,
    ::testing::Values(
        Case{"repeat played twice", "T44{C |G7 }D |", "|C |G7 |C |G7 |\n|D |\n"},
        Case{"a } with no bar line after it ends the bar", "T44{C |G7}D |F |",
             "|C |G7 |C |G7 |\n|D |F |\n"},
        Case{"numbered endings", "T44{C |N1G7 }N2C7 |F |", "|C |G7 |C |C7 |\n|F |\n"},
        Case{"three endings", "T44{C |N1D7 }N2E7 }N3F |", "|C |D7 |C |E7 |\n|C |F |\n"},
        Case{"3x in the text", "T44{C <3x>|G7 }", "|C |G7 |C |G7 |\n|C |G7 |\n"},
        Case{"D.C. al Fine", "T44C |D7 <Fine>|E7 |A7 <D.C. al Fine>Z", "|C |D7 |E7 |A7 |\n|C |D7 |\n"},
        Case{"D.S. al Coda", "T44C |SD7 |E7 Q|A7 <D.S. al Coda>ZQF |G |",
             "|C |D7 |E7 |A7 |\n|D7 |E7 |F |G |\n"},
        Case{"repeats are not taken after a jump", "T44{C |N1D7 }N2E7 |F <D.C.>Z",
             "|C |D7 |C |E7 |\n|F |C |E7 |F |\n"},
        Case{"an ending outside any repeat after a jump", "T44C |N1D |E |{F }G <D.C.>Z",
             "|C |D |E |F |\n|F |G |C |D |\n|E |F |G |\n"},
        Case{"endings with no repeat sign lose no bars", "T44C |N1D |N2E |F Z", "|C |D |E |F |\n"},
        Case{"blanks after a closing bar line only space the page", "T44{C |N1D }        |N2E ]    [F Z ",
             "|C |D |C |E |\n|F |\n"},
        Case{"the coda after the final bar", "T44C |D Q ZY[QE |F Z", "|C |D |E |F |\n"},
        Case{"a lone coda after the final bar", "T44C |D ZY[QE |F Z", "|C |D |E |F |\n"},
        Case{"an early coda sign with no jump back plays the chorus whole", "T44C |D Q|E |F ZY[QG |A Z",
             "|C |D |E |F |\n|G |A |\n"},
        Case{"a D.C. is taken at the end of its section",
             "T44{C |N1D }|N2E <Fine> ][F |G <D.C. al 2nd ending> |A ]",
             "|C |D |C |E |\n|F |G |A |C |\n|E |\n"},
        Case{"D.S. al Coda spelled without dots", "T44C |SD |E Q|A <*60DS al coda>ZQF |G Z",
             "|C |D |E |A |\n|D |E |F |G |\n"},
        Case{"a D.C. after the final bar", "T44C |D <Fine>|E Z<After solos, D.C. al fine>", "|C |D |E |C |\n|D |\n"},
        Case{"the end mark is the Fine where none is written", "T44C |UD |E <D.C. al Fine>Z",
             "|C |D |E |C |\n|D |\n"},
        Case{"a written Fine goes before the end mark", "T44C |UD |E <Fine>|F <D.C. al Fine>Z",
             "|C |D |E |F |\n|C |D |E |\n"},
        Case{"words naming a D.S. are no jump", "T44C |SD <only PERC on D.S.>|E <After DS: cymbals>Z",
             "|C |D |E |\n"}),
    [](const auto& info) { return std::to_string(info.index); });

// The record gives title, composer, style, key, music and tempo in that order; a trailing ", The"
// moves to the front, the composer is turned round, A- becomes Am and no year is set.
TEST(IrealChart, NamesTheTuneInNaturalOrderAndTheMinorKey) {
  Tune tune = ireal_tune({"Gentle Rain, The", "Bonfa Luiz", "Bossa Nova", "A-", "T44A-9 |", 120});
  EXPECT_EQ(tune.name, "The Gentle Rain");
  EXPECT_EQ(tune.composer, "Luiz Bonfa");
  EXPECT_EQ(tune.year, std::nullopt);
  EXPECT_EQ(tune.key, "Am");
  EXPECT_EQ(tune.style, "Bossa Nova");
  EXPECT_EQ(tune.tempo, 120);
}

// What is dropped is noted as counts per kind, followed by each piece of ignored text with the
// chord it followed.
TEST(IrealChart, ReportsWhatIsNotCarriedOver) {
  Tune tune = ireal_tune({"T", "", "", "C", "T44n |C7(Db7) A7at n|", std::nullopt});
  EXPECT_EQ(tune.notes, (std::vector<std::string>{"1 bar without a chord left out", "2 no-chord marks held the chord before",
                                                  "1 alternate chord left out", "ignored \"at\" after A7"}));
}

// A chord's own text that names a quality, like C*m7*, is read without a note; text that is no
// quality, and a respelled root such as B# read as C, are both noted.
TEST(IrealChart, ReportsChordsNotReadAsWritten) {
  Tune tune = ireal_tune({"T", "", "", "C", "T44C*x2* |C*m7* |B#+ |", std::nullopt});
  EXPECT_EQ(chord_lines("T44C*x2* |C*m7* |B#+ |"), "|C |Cm7 |Caug |\n");
  EXPECT_EQ(tune.notes, (std::vector<std::string>{"C*x2* read as C", "B#+ read as Caug"}));
}

// Bars after the final bar Z are numbered from 1 over the bars as written.
TEST(IrealChart, SaysWhichWrittenBarsAreNeverPlayed) {
  Tune tune = ireal_tune({"T", "", "", "C", "T44C |D Z[*BE |F Z", std::nullopt});
  EXPECT_EQ(tune.notes, (std::vector<std::string>{"bars 3-4 never played: after the final bar"}));
}

// Blanks alone, or only text and a no-chord mark, leave no chord to write.
TEST(IrealChart, AnEmptyChartIsSkipped) {
  EXPECT_EQ(ireal_tune({"Empty", "", "", "C", "   ", std::nullopt}).skipped, "empty chart");
  EXPECT_EQ(ireal_tune({"Words", "", "", "C", "T44<intro> |n |", std::nullopt}).skipped, "empty chart");
}

// Cases whose expected text is the sections as the metadata table lists them.
class IrealSectionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(IrealSectionsTest, FollowTheBarsAsPlayed) {
  Tune tune = ireal_tune({"T", "", "", "C", GetParam().music, std::nullopt});
  // sections_text lists each section as played with its bar count, such as A:2; bars before the
  // first mark go under an empty name, as ":1".
  EXPECT_EQ(sections_text(tune.sections), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Marks, IrealSectionsTest,
    ::testing::Values(
        Case{"no marks", "T44C |G7 |", ""},
        Case{"a repeated A is played twice", "*A{T44C |G7 }*B[F |F ]*A[C |G7 Z", "A:2 A:2 B:2 A:2"},
        Case{"an intro and a verse", "*i[T44D7 |G7 ]*V[C |C ]*A[F |G Z", "i:2 V:2 A:2"},
        Case{"endings stay in their section", "*A{T44C |N1G7 }N2C7 ]*B[F Z", "A:2 A:2 B:1"},
        Case{"a D.C. al Coda goes back to the A and on to the coda",
             "*A[T44C |D-7 G7 Q]*B[F |<D.C. al Coda>G7 ]*CQ[C7 Z", "A:2 B:2 A:2 C:1"},
        Case{"bars before the first mark", "T44G7 |*A[C |F Z", ":1 A:2"},
        Case{"a mark inside a bar starts the next", "T44C *A|D |", ":1 A:1"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(IrealChart, ListsSymbolsThatCannotBeWritten) {
  // C4 is read but cannot be written as a chart symbol, so it is listed.
  Tune tune = ireal_tune({"T", "", "", "C", "T44C4 |C |", std::nullopt});
  EXPECT_EQ(tune.unwritable, (std::vector<std::string>{"C4"}));
}

}  // namespace
}  // namespace sorvo::import
