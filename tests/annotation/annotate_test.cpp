/*
 * Tests the annotation pass. It takes grouped analysis elements, split into key regions, and gives
 * each chord a reading (shown through label) and a timed arrow. The helpers build elements either
 * through the structural grouping (testing::grouped) or by hand with the group builders. They then
 * run annotation::annotate with a callback that collects results per region, and flatten the
 * annotated trees in time order. Each chord becomes a string made of its label followed by its
 * arrow. The parameterised suites compare these strings against worked passages and edge cases.
 * The single tests check segment boundaries, merged chords, failures and the reading functions
 * directly.
 */
#include "annotation/annotate.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/failure_message.h"
#include "structure/grouping.h"
#include "support/element_trees.h"
#include "support/grouped_chords.h"
#include "theory/visitor.h"

namespace sorvo {
namespace {

using testing::failure_message;

// A missing arrow prints nothing. Every other arrow starts with a space, so a silent chord with an
// arrow reads as " Resolve 8". Targets are the start beats of the chords the arrow points to.
std::string arrow_text(const TimedArrow& arrow) {
  return std::visit(
      overloaded{
          [](const timed_arrow::NoArrow&) { return std::string(); },
          [](const timed_arrow::Resolve& a) { return " Resolve " + a.target.to_string(); },
          [](const timed_arrow::SubResolve& a) { return " SubResolve " + a.target.to_string(); },
          [](const timed_arrow::PassResolve& a) {
            return " PassResolve " + a.passing.to_string() + " " + a.target.to_string();
          },
      },
      arrow);
}

// The tree's cases, such as "TwoFive(Chord,Chord)": the same text for an
// element and for its annotation shows that the one mirrors the other.
template <typename Leaf>
std::string shapes(const std::vector<Element<Leaf>>& elements, const char* separator) {
  std::string out;
  for (const auto& element : elements) {
    // Every leaf is printed as "Chord", so only the tree structure is compared and chord symbols
    // are ignored. The separator goes only between elements.
    out += (out.empty() ? "" : separator) + testing::tree_text(element, [](const Leaf&) { return "Chord"; });
  }
  return out;
}

// The annotated chords in time order.
void collect(const AnnotatedElement& element, std::vector<AnnotatedChord>& out) {
  // Appends rather than replaces, so calling this for several top-level elements gathers all their
  // chords into one vector.
  for_each_chord(element, [&](const AnnotatedChord& chord) { out.push_back(chord); });
}

// Each chord as its label followed by its arrow: "V7 Resolve 8".
std::vector<std::string> readings(const std::vector<AnnotatedElement>& elements) {
  std::vector<AnnotatedChord> chords;
  for (const auto& element : elements) collect(element, chords);
  std::vector<std::string> out;
  // label's result is copied into a std::string before the arrow text is appended.
  for (const auto& chord : chords) out.push_back(std::string(label(chord.reading)) + arrow_text(chord.arrow));
  return out;
}

// A key written as its name: "C", "Ebm".
Key key_named(const std::string& name) {
  // Any name ending in 'm' is taken as minor and loses that last letter: "Ebm" gives root Eb,
  // minor.
  const bool minor = name.ends_with('m');
  return Key{Note::of_string(minor ? name.substr(0, name.size() - 1) : name), minor};
}

// A region's key and its labelled elements.
struct LabelledRegion {
  Key key;
  std::vector<AnnotatedElement> elements;
};

// The callback receives a region index with each annotated element. A new LabelledRegion is opened
// when the index equals the number seen so far. This relies on elements arriving region by region
// in increasing order; an index that skips ahead makes at() throw.
std::vector<LabelledRegion> annotate(const std::vector<std::pair<std::string, std::vector<AnalysisElement>>>& regions) {
  std::vector<KeyRegion> keyed;
  for (const auto& [key, elements] : regions) keyed.push_back({key_named(key), elements});
  std::vector<LabelledRegion> labelled;
  annotation::annotate(keyed, [&](std::size_t region, const Key& key, AnnotatedElement element) {
    if (region == labelled.size()) labelled.push_back({key, {}});
    labelled.at(region).elements.push_back(std::move(element));
  });
  return labelled;
}

std::vector<AnnotatedElement> annotate_one(const std::string& key, const std::vector<AnalysisElement>& elements) {
  // Also checks that exactly one region came back and that its key prints back as the given name.
  const auto result = annotate({{key, elements}});
  EXPECT_EQ(result.size(), 1u);
  EXPECT_EQ(result.at(0).key.name(), key);
  return result.at(0).elements;
}

// Plain Chord elements, not grouped, for building groups by hand.
std::vector<AnalysisElement> chords(const std::vector<ChordBeats>& pairs) {
  return testing::merged(pairs);
}

using testing::dominant_chain;
using testing::passing_chord;
using testing::turnaround;
using testing::two_five;

struct Passage {
  std::vector<ChordBeats> chords;
  std::string shape;  // what the structural pass makes of them
  std::vector<std::string> readings;
};
// Lets gtest show a failing parameter by its shape text.
void PrintTo(const Passage& p, std::ostream* os) { *os << p.shape; }

class WorkedExample : public ::testing::TestWithParam<Passage> {};

TEST_P(WorkedExample, LabelsAndArrowsInC) {
  const Passage& p = GetParam();
  const std::vector<AnalysisElement> elements = testing::grouped(p.chords);
  // This assertion checks the grouping first and stops the test if it differs. A changed grouping
  // therefore shows up as a shape mismatch rather than as wrong readings.
  ASSERT_EQ(shapes(elements, ", "), p.shape);
  const std::vector<AnnotatedElement> annotated = annotate_one("C", elements);
  // Annotation must keep the exact tree shape it was given.
  EXPECT_EQ(shapes(annotated, ", "), p.shape);
  EXPECT_EQ(readings(annotated), p.readings);
}

// Arrow numbers are start beats. In the first passage, G7 resolves to CMaj7 at beat 8. Inside a
// dominant chain, only the head (parenthesised) and the last dominant carry labels; the inner
// members print just their arrows. In the last two passages, D7 before F is an unresolved II7 in
// parentheses, while D7 after F is labelled II7.
INSTANTIATE_TEST_SUITE_P(
    Annotate, WorkedExample,
    ::testing::Values(
        Passage{{{"Dm7", 4}, {"G7", 4}, {"CMaj7", 8}},
                "TwoFive(Chord,Chord), Chord",
                {"IIm7", "V7 Resolve 8", "IMaj"}},
        Passage{{{"E7", 4}, {"A7", 4}, {"D7", 4}, {"G7", 4}, {"C", 4}},
                "DominantChain(Chord,Chord,Chord,Chord), Chord",
                {"(V7/VI) Resolve 4", " Resolve 8", " Resolve 12", "V7 Resolve 16", "IMaj"}},
        Passage{{{"C", 4}, {"G7", 2}, {"Db7", 2}, {"C", 8}},
                "Chord, Chord, PassingChord(Chord,Chord)",
                {"IMaj", "V7 PassResolve 6 8", "subV7 SubResolve 8", "IMaj"}},
        Passage{{{"Dm7", 2}, {"Ab7", 2}, {"G7", 4}, {"C", 8}},
                "TwoFive(Chord,PassingChord(Chord,Chord)), Chord",
                {"IIm7", "subV7/V SubResolve 4", "V7 Resolve 8", "IMaj"}},
        Passage{{{"C", 2}, {"Ebm7", 2}, {"Dm7", 2}, {"G7", 2}, {"C", 8}},
                "Turnaround(Chord,Chord,Chord,Chord), Chord",
                {"IMaj", "bIIIm7", "IIm7", "V7 Resolve 8", "IMaj"}},
        Passage{{{"Bm7", 2},
                 {"E7", 2},
                 {"Em7", 2},
                 {"A7", 2},
                 {"Am7", 2},
                 {"D7", 2},
                 {"Dm7", 2},
                 {"G7", 2},
                 {"C", 2}},
                "DominantChain(TwoFive(Chord,Chord),TwoFive(Chord,Chord),TwoFive(Chord,Chord),"
                "TwoFive(Chord,Chord)), Chord",
                {"", "V7/VI Resolve 6", "", " Resolve 10", "", " Resolve 14", "",
                 "V7 Resolve 16", "IMaj"}},
        Passage{{{"D7", 4}, {"F", 4}}, "Chord, Chord", {"(II7)", "IVMaj"}},
        Passage{{{"F", 4}, {"D7", 4}}, "Chord, Chord", {"IVMaj", "II7"}}));

// The elements are built by calling elements() inside each test body rather than being stored in
// the case.
struct Case {
  const char* name;
  std::string key;
  std::function<std::vector<AnalysisElement>()> elements;
  std::vector<std::string> readings;
};
// The case name serves both for failure output here and as the test name in the generator below,
// so each name must be a valid test name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EdgeCase : public ::testing::TestWithParam<Case> {};

TEST_P(EdgeCase, LabelsAndArrows) {
  const Case& c = GetParam();
  EXPECT_EQ(readings(annotate_one(c.key, c.elements())), c.readings);
}

// A function-local static, built once on first call, so the returned reference stays valid for the
// instantiation.
const std::vector<Case>& edge_cases() {
  static const std::vector<Case> cases{
      {"LoneDominantHasNoArrow", "C",
       [] { return testing::grouped({{"G7", 4}}); },
       {"V7"}},
      {"TargetQualityIgnored", "C",
       [] { return testing::grouped({{"G7", 4}, {"Cm", 4}}); },
       {"V7 Resolve 4", "Im"}},
      {"SecondaryDominantNamesTargetDegree", "F",
       [] { return testing::grouped({{"G7", 4}, {"C", 4}}); },
       {"V7/V Resolve 4", "VMaj"}},
      {"TritoneSubstituteOfTonic", "C",
       [] { return testing::grouped({{"Db7", 4}, {"C", 4}}); },
       {"subV7 SubResolve 4", "IMaj"}},
      {"TritoneSubstituteOfDominant", "C",
       [] { return chords({{"Ab7", 4}, {"G7", 4}}); },
       {"subV7/V SubResolve 4", "V7"}},
      {"DominantBeforeTwoFiveResolvesToItsII", "C",
       [] {
         // The II-V is grouped by hand. A7 resolves to the Dm7 that opens it, at beat 4.
         auto c = chords({{"A7", 4}, {"Dm7", 2}, {"G7", 2}, {"C", 4}});
         return std::vector<AnalysisElement>{c[0], two_five(c[1], c[2]), c[3]};
       },
       {"V7/II Resolve 4", "IIm7", "V7 Resolve 8", "IMaj"}},
      {"DominantBeforeTwoFiveResolvingNowhere", "C",
       [] {
         // With no resolution after the II-V, E7 reaches no target and gets the parenthesised
         // unresolved label.
         auto c = chords({{"E7", 4}, {"Dm7", 2}, {"G7", 2}});
         return std::vector<AnalysisElement>{c[0], two_five(c[1], c[2])};
       },
       {"(III7)", "IIm7", "V7"}},
      {"DominantBeforeTurnaroundResolvesToItsFirstChord", "C",
       [] {
         // The dominant before a turnaround resolves to the turnaround's first chord, C at beat 4.
         auto c = chords({{"G7", 4}, {"C", 2}, {"Ebm7", 2}, {"Dm7", 2}, {"G7", 2}});
         return std::vector<AnalysisElement>{c[0], turnaround({c[1], c[2], c[3], c[4]})};
       },
       {"V7 Resolve 4", "IMaj", "bIIIm7", "IIm7", "V7"}},
      {"DominantBeforeDominantChain", "C",
       [] {
         auto c = chords({{"B7", 4}, {"E7", 4}, {"A7", 4}, {"Dm", 4}});
         return std::vector<AnalysisElement>{c[0], dominant_chain({c[1], c[2]}), c[3]};
       },
       {"V7/III Resolve 4", "(V7/VI) Resolve 8", "V7/II Resolve 12", "IIm"}},
      {"DominantBeforeDominantChainHeadedByTwoFiveReachesItsV", "C",
       [] {
         // When the chain is headed by a II-V, B7 points at that II-V's V (E7 at beat 6), and the
         // Bm7 is left unlabelled.
         auto c = chords({{"B7", 4}, {"Bm7", 2}, {"E7", 2}, {"A7", 4}, {"Dm", 4}});
         return std::vector<AnalysisElement>{c[0], dominant_chain({two_five(c[1], c[2]), c[3]}), c[4]};
       },
       {"V7/III Resolve 6", "", "V7/VI Resolve 8", "V7/II Resolve 12", "IIm"}},
      {"TwoFiveNotResolving", "C",
       [] { return testing::grouped({{"Dm7", 2}, {"G7", 2}, {"Am", 4}}); },
       {"IIm7", "(V7)", "VIm"}},
      {"SuspendedChordCannotBeLabelled", "C",
       [] { return testing::grouped({{"Gsus", 4}, {"C", 4}}); },
       {"?", "IMaj"}},
      {"DominantWithoutAnyReading", "Gb",
       [] { return testing::grouped({{"G##7", 4}}); },
       {"?"}},
      {"NonDiatonicIIIsUnlabelled", "C",
       [] { return testing::grouped({{"F#m7b5", 2}, {"B7", 2}, {"Em", 4}}); },
       {"", "V7/III Resolve 4", "IIIm"}},
      {"SuspendedIIIsUnlabelled", "C",
       [] {
         // A suspended chord in the II slot of a hand-built II-V gets an empty label instead of
         // "?".
         auto c = chords({{"Dsus", 2}, {"G7", 2}, {"C", 4}});
         return std::vector<AnalysisElement>{two_five(c[0], c[1]), c[2]};
       },
       {"", "V7 Resolve 4", "IMaj"}},
      {"MinorListsServeMajorKeys", "C",
       [] { return testing::grouped({{"Dm7b5", 2}, {"G7", 2}, {"C", 4}}); },
       {"IIm7b5", "V7 Resolve 4", "IMaj"}},
      {"MinorKeyLabelledByItsRoot", "Am",
       [] { return testing::grouped({{"Bm7b5", 2}, {"E7", 2}, {"Am", 4}}); },
       {"IIm7b5", "V7 Resolve 4", "Im"}},
      {"PassingChordEndingAChain", "C",
       [] { return testing::grouped({{"A7", 2}, {"Eb7", 2}, {"D7", 4}}); },
       {"(V7/II) PassResolve 2 4", " SubResolve 4", "II7"}},
      {"PassingChordInsideAChainIsSilent", "C",
       [] {
         // In "PassResolve 2 4", 2 is the passing Bb7 and 4 is the A7 the E7 leads to; the Bb7
         // itself gets only " SubResolve 4".
         auto c = chords({{"E7", 2}, {"Bb7", 2}, {"A7", 2}, {"D7", 2}, {"G", 4}});
         return std::vector<AnalysisElement>{dominant_chain({c[0], passing_chord(c[1], c[2]), c[3]}), c[4]};
       },
       {"(V7/VI) PassResolve 2 4", " SubResolve 4", " Resolve 6", "V7/V Resolve 8", "VMaj"}},
      {"TwoFiveWithPassingChordInsideAChain", "C",
       [] {
         auto c = chords({{"E7", 2}, {"Em7", 2}, {"Bb7", 2}, {"A7", 2}, {"D7", 2}, {"G", 4}});
         return std::vector<AnalysisElement>{
             dominant_chain({c[0], two_five(c[1], passing_chord(c[2], c[3])), c[4]}), c[5]};
       },
       {"(V7/VI) PassResolve 4 6", "", " SubResolve 6", " Resolve 8", "V7/V Resolve 10",
        "VMaj"}},
      {"TwoFiveWithPassingChordEndingAChain", "C",
       [] {
         // Here the A7 heading the chain resolves straight to Dm7 at 2, and the passing Ab7 inside
         // the II-V reaches G7 at 6.
         auto c = chords({{"A7", 2}, {"Dm7", 2}, {"Ab7", 2}, {"G7", 2}, {"C", 4}});
         return std::vector<AnalysisElement>{dominant_chain({c[0], two_five(c[1], passing_chord(c[2], c[3]))}), c[4]};
       },
       {"(V7/II) Resolve 2", "", "subV7/V SubResolve 6", "V7 Resolve 8", "IMaj"}},
  };
  return cases;
}

// Gtest builds each test's name from the case name.
INSTANTIATE_TEST_SUITE_P(Annotate, EdgeCase, ::testing::ValuesIn(edge_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The G7 is alone in the C region, so it gets no arrow even though C follows in the next region.
// The C is labelled against A minor as bIIIMaj.
TEST(Annotate, NothingLooksAcrossASegmentBoundary) {
  const auto c = chords({{"G7", 4}, {"C", 4}});
  const auto result = annotate({{"C", {c[0]}}, {"Am", {c[1]}}});
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0].key.name(), "C");
  EXPECT_EQ(readings(result[0].elements), std::vector<std::string>{"V7"});
  EXPECT_EQ(result[1].key.name(), "Am");
  EXPECT_EQ(readings(result[1].elements), std::vector<std::string>{"bIIIMaj"});
}

TEST(Annotate, ChordKeepsTimeDurationAndSymbolWithBass) {
  // C7/E and C7 merge into one 4-beat chord that keeps the first symbol, bass included. F follows
  // at beat 4.
  const auto elements = testing::grouped({{"C7/E", 2}, {"C7", 2}, {"F", 4}});
  std::vector<AnnotatedChord> annotated;
  for (const auto& e : annotate_one("C", elements)) collect(e, annotated);
  ASSERT_EQ(annotated.size(), 2u);
  EXPECT_EQ(annotated[0].start, Rational(0));
  EXPECT_EQ(annotated[0].duration, Rational(4));
  EXPECT_EQ(annotated[0].chord.to_string(), "C7/E");
  EXPECT_EQ(label(annotated[0].reading), "V7/IV");
  EXPECT_EQ(annotated[1].start, Rational(4));
}

TEST(Annotate, UnlabelledChainHeadStopsTheAnalysis) {
  // G## cannot be spelled as a degree of Gb, so the head has no reading.
  const auto elements = testing::grouped({{"A#7", 4}, {"G##7", 4}});
  ASSERT_EQ(shapes(elements, ", "), "DominantChain(Chord,Chord)");
  // An unlabelled chain head makes annotate throw instead of returning a result.
  EXPECT_EQ(failure_message([&] { annotate({{"Gb", elements}}); }),
            "No annotation for chord");
}

TEST(Annotate, SilentChordWithoutReadingIsQuestionMark) {
  // The inner member of a chain is silent; a suspended chord has no reading.
  const auto c = chords({{"E7", 2}, {"Asus", 2}, {"D7", 2}, {"G", 2}});
  // Here the silent inner member Asus, which has no reading, prints "?" rather than an empty
  // label.
  const auto result = annotate_one("C", {dominant_chain({c[0], c[1], c[2]}), c[3]});
  EXPECT_EQ(readings(result),
            (std::vector<std::string>{"(V7/VI) Resolve 2", "?", "V7/V Resolve 6", "VMaj"}));
}

TEST(Annotate, ReadingsThatDoNotApplyAreEmpty) {
  const Note c = Note::of_string("C");
  const auto chord = [](const char* name) { return SimplifiedChord::of_symbol(name); };
  const auto f = chords({{"F", 4}});
  using namespace annotation;
  // dominant_reading gives nothing for a chord that is not a dominant (CMaj7) and for D7 followed
  // by F. onward(f[0]) supplies the following element.
  EXPECT_EQ(dominant_reading(c, chord("CMaj7"), std::nullopt), std::nullopt);
  EXPECT_EQ(dominant_reading(c, chord("D7"), onward(f[0])), std::nullopt);
  EXPECT_EQ(diatonic_reading(c, chord("F#m7b5")), std::nullopt);
  // The outer parentheses keep the braced value's commas from splitting the EXPECT_EQ macro
  // arguments.
  EXPECT_EQ(diatonic_reading(c, chord("Dm7")), (reading::OnDegree{{2, 0}, ChordKind::MinorSeventh}));
  EXPECT_EQ(chord_reading(c, chord("Gsus"), std::nullopt), std::nullopt);
  EXPECT_EQ(chord_reading(Note::of_string("Gb"), chord("G##7"), std::nullopt), std::nullopt);
  // chord_reading still reads the D7 followed by F, as an unresolved dominant on degree II.
  EXPECT_EQ(chord_reading(c, chord("D7"), onward(f[0]))->reading, (Reading{reading::UnresolvedDominant{{2, 0}}}));
}

// The readings behind the labels: what each chord is, whether its label is
// left to its group, and the head of a chain.
TEST(Annotate, ReadingsHoldWhatTheLabelsSay) {
  const auto c = chords({{"Bm7", 2}, {"E7", 2}, {"Em7", 2}, {"A7", 2}, {"D7", 2}, {"G7", 2}, {"Db7", 2}, {"C", 2},
                         {"Ab7", 2}, {"F#m7b5", 2}, {"B7", 2}});
  // One passage in C: a chain of two II-Vs and D7, then G7, a passing Db7 into C, Ab7, and a II-V
  // on F#.
  const auto result = annotate_one("C", {dominant_chain({two_five(c[0], c[1]), two_five(c[2], c[3]), c[4]}), c[5],
                                         passing_chord(c[6], c[7]), c[8], two_five(c[9], c[10])});
  std::vector<AnnotatedChord> annotated;
  for (const auto& element : result) collect(element, annotated);
  // Builds a Numeral from a degree and an alteration, narrowing both to int8_t as the struct
  // requires.
  const auto n = [](int degree, int alteration = 0) {
    return Numeral{static_cast<std::int8_t>(degree), static_cast<std::int8_t>(alteration)};
  };
  const std::vector<Reading> expected = {
      {reading::OnDegree{n(7), ChordKind::MinorSeventh}, true},  // a II outside the scale: silent
      {reading::Dominant{n(6)}},                                  // the head's V: its II takes the chain's place
      {reading::OnDegree{n(3), ChordKind::MinorSeventh}, true},
      {reading::Dominant{n(2)}, true},
      {reading::Dominant{n(5)}},
      {reading::Dominant{n(1)}},  // through the passing chord
      {reading::TritoneSubstitute{n(1)}},
      {reading::OnDegree{n(1), ChordKind::Major}},
      {reading::UnresolvedDominant{n(6, -1)}},
      {reading::OnDegree{n(4, 1), ChordKind::HalfDiminished}, true},
      {reading::OnDegree{n(7), ChordKind::DominantSeventh}},
  };
  ASSERT_EQ(annotated.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(annotated[i].reading, expected[i]) << i << ": " << label(annotated[i].reading);
  }
}

TEST(Annotate, AChainHeadedByADominantSaysSo) {
  const auto c = chords({{"E7", 4}, {"A7", 4}, {"Dm7", 4}});
  const auto result = annotate_one("C", {dominant_chain({c[0], c[1]}), c[2]});
  std::vector<AnnotatedChord> annotated;
  for (const auto& element : result) collect(element, annotated);
  // The flag inside Dominant is separate from the Reading's own flag; it gives the parenthesised
  // label checked on the next line.
  EXPECT_EQ(annotated.at(0).reading, Reading{(reading::Dominant{{6, 0}, true})});
  EXPECT_EQ(label(annotated[0].reading), "(V7/VI)");
}

}  // namespace
}  // namespace sorvo
