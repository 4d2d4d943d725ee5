/*
 * Tests jazz_tune, which reads a text of '!!!' reference records, '*' interpretations and
 * duration-prefixed chord tokens into a Tune. It also tests is_jazz_file, which tells such text
 * from other input. chord_lines writes the tune as a chart and keeps what follows the first blank
 * line, so the tests compare the bars as written. with_form is shared by several tests. Its form
 * list plays section A before each ending, so the bars come out in form order, not file order.
 */
#include "import/jazz/file.h"

#include <gtest/gtest.h>

#include "import/chart_writer.h"
#include "import/played_sections.h"

namespace sorvo::import {
namespace {

// The chart's header ends at its first blank line; what follows is the bars.
std::string chord_lines(const Tune& tune) {
  std::string text = chart_text(write_chart(tune));
  return text.substr(text.find("\n\n") + 2);
}

// The title record's trailing ", The" is moved to the front, and "*b-:" gives the key Bbm.
// Durations are note values: 1 a whole bar, 2 a half, "2." a dotted half, 4 a quarter. So N2's bar
// holds Cm7b5 for three beats and F7b9 for one.
constexpr std::string_view with_form =
    "!!!OTL: Gentle Rain, The\n"
    "!!!COM: Someone\n"
    "**jazz\n"
    "*>[A,N1,A,N2,B]\n"
    "*>A\n"
    "*M4/4\n"
    "*b-:\n"
    "2B-:min7\n"
    "2E-7\n"
    "=\n"
    "*>N1\n"
    "1A-:maj7\n"
    "==\n"
    "*>N2\n"
    "2.C:hdim7\n"
    "4F7(b9)\n"
    "==\n"
    "*>B\n"
    "1G-:maj7#11\n"
    "=\n"
    "4D-:dim7\n"
    "4C:min:maj7\n"
    "2F:7alt/C\n"
    "==\n"
    "*-\n";

TEST(JazzFile, PlaysTheFormListBarByBar) {
  // The form [A,N1,A,N2,B] plays A's bar, N1, A again, N2, then B's two bars: six bars on two
  // lines.
  Tune tune = jazz_tune(with_form);
  EXPECT_EQ(tune.name, "The Gentle Rain");
  EXPECT_EQ(tune.key, "Bbm");
  EXPECT_EQ(chord_lines(tune),
            "|Bbm7 Eb7 |AbMaj7 |Bbm7 Eb7 |Cm7b5 _ _ F7b9 |\n"
            "|GbMaj7#11 |Dbdim7 CmMaj7 F:3.b7.b9.#9.#11.b13/C _ |\n");
}

TEST(JazzFile, ReadsComposersAndTheYearFromTheReferenceRecords) {
  Tune tune = jazz_tune("!!!OTL: Two Hands\n!!!COM1: Kahn, Gus\n!!!COM2\tKaper, Bronislau\n!!!ODT: 1944\t\n"
                        "**jazz\n*M5/4\n1C\n=\n");
  EXPECT_EQ(tune.composer, "Gus Kahn; Bronislau Kaper");
  EXPECT_EQ(tune.year, 1944);
  EXPECT_EQ(tune.bars.at(0).meter, (Meter{5, 4}));
  EXPECT_EQ(jazz_tune(with_form).year, std::nullopt);
}

TEST(JazzFile, ALabelDefinedTwiceIsTheOneAfterTheSectionBefore) {
  constexpr std::string_view text =
      "!!!OTL: Twice\n**jazz\n*>[I,N1,I,N2,A,N1,A,N2]\n*M4/4\n*C:\n"
      "*>I\n1C\n=\n*>N1\n1D7\n=\n*>N2\n1E7\n=\n*>A\n1F\n=\n*>N1\n1G7\n=\n*>N2\n1A7\n==\n";
  EXPECT_EQ(chord_lines(jazz_tune(text)), "|C |D7 |C |E7 |\n|F |G7 |F |A7 |\n");
}

TEST(JazzFile, KeepsTheSectionsAsTheFormListPlaysThem) {
  // Endings (N1, N2) go on with the section before them.
  EXPECT_EQ(sections_text(jazz_tune(with_form).sections), "A:2 A:2 B:2");
  // A numbered variant (A2) is an A; bars before the first label have none.
  constexpr std::string_view variants =
      "!!!OTL: Variants\n**jazz\n*>[A,A,B,A2,Coda]\n*M4/4\n1C\n=\n*>A\n1D-7\n=\n1G7\n=\n*>B\n1F\n=\n"
      "*>A2\n1E-7\n=\n*>Coda\n1C\n==\n";
  EXPECT_EQ(sections_text(jazz_tune(variants).sections), ":1 A:2 A:2 B:1 A:1 Coda:1");
  // Without a form list the sections play as written.
  EXPECT_EQ(sections_text(jazz_tune("!!!OTL: Plain\n*>Intro\n1C\n=\n*>A\n1D7\n=\n").sections), "Intro:1 A:1");
  EXPECT_TRUE(jazz_tune("!!!OTL: None\n1C\n=\n").sections.empty());
}

TEST(JazzFile, WithoutAFormListTheSectionsPlayAsWritten) {
  // "*c:" gives the key Cm. In 3/4 a dotted half fills the bar, and "2G7 4A-" splits it into two
  // beats and one.
  constexpr std::string_view text = "!!!OTL: Plain\n*M3/4\n*c:\n*>A\n2.C:min\n=\n*>B\n2G7\n4A-\n=\n";
  Tune tune = jazz_tune(text);
  EXPECT_EQ(tune.key, "Cm");
  EXPECT_EQ(chord_lines(tune), "|Cm |G7 _ Ab |\n");
}

TEST(JazzFile, RestsHoldTheChordAndOddTokensAreReported) {
  // A '-' after a root is a flat here (E-7 is Eb7, D-9 is Db9). The u; suffix is dropped, the
  // chord in brackets is left out, and D-9 has no duration, so it fills its bar. The half-bar G7
  // is scaled up to fill its bar.
  constexpr std::string_view text = "!!!OTL: Odd\n**jazz\n*M4/4\n2r\n2C7\n=\n2r\n2E-7u;\n=\n1A:min(D7)\n=\nD-9\n=\n2G7\n=\n";
  Tune tune = jazz_tune(text);
  EXPECT_EQ(chord_lines(tune), "|C7 |C7 Eb7 |Am |Db9 |\n|G7 |\n");
  EXPECT_EQ(tune.notes,
            (std::vector<std::string>{"2 rests held the chord before", "1 alternate chord left out",
                                      "1 chord without duration filled the bar",
                                      "1 bar not filling the meter scaled to fit", "E-7u; read as Eb7"}));
}

TEST(JazzFile, ListsSymbolsThatCannotBeWritten) {
  Tune tune = jazz_tune("!!!OTL: Bad\n**jazz\n*M4/4\n1C:xyz\n=\n1H7\n=\n");
  EXPECT_EQ(tune.unwritable, (std::vector<std::string>{"C:xyz", "H7"}));
}

TEST(JazzFile, RootsTheAnalysisCannotSpellAreRespelled) {
  // Double flats and sharps are respelled on the neighbouring letter: F-- becomes Eb and B#
  // becomes C. C- stays Cb and gets no note.
  Tune tune = jazz_tune("!!!OTL: Spelled\n**jazz\n*M4/4\n1F--:maj7/C\n=\n1B#:aug\n=\n1C-:maj7\n=\n");
  EXPECT_EQ(chord_lines(tune), "|EbMaj7/C |Caug |CbMaj7 |\n");
  EXPECT_EQ(tune.notes, (std::vector<std::string>{"F--:maj7/C read as EbMaj7/C", "B#:aug read as Caug"}));
}

TEST(JazzFile, RecognisesTheFormat) {
  // A reference record or the **jazz header is enough; an iReal link is not.
  EXPECT_TRUE(is_jazz_file("!!!OTL: x\n*M4/4\n"));
  EXPECT_TRUE(is_jazz_file("**jazz\n"));
  EXPECT_FALSE(is_jazz_file("irealb://x"));
}

}  // namespace
}  // namespace sorvo::import
