/*
 * Checks the passes that group a chord sequence into II-Vs, dominant chains, turnarounds and
 * passing chords, and also chord merging, the first and last chord of a tree, and the beat-weight
 * and roman-reading tables. Each input is a list of symbols with durations in beats.
 * `testing::merged` turns it into timed chord elements with neighbours joined, and
 * `testing::grouped` runs the passes on top. `show` prints the result on one line, so each row is
 * compared as a string, and `outcome` turns a thrown `Failure` into its message. The four
 * `structure::` passes are also called one at a time on merged elements.
 */
#include "structure/grouping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chords/roman_chord.h"
#include "support/element_trees.h"
#include "support/grouped_chords.h"

namespace sorvo {
namespace {

using Input = std::vector<ChordBeats>;

std::string show_timed(const TimedChord& chord) {
  // Prints the simplified chord, its start and its duration: "Dm7@0+4" starts at beat 0 and lasts
  // 4. The simplified name can differ from the symbol, as "C" shows as CMaj and "C9" as C7.
  return chord.simplified.to_string() + "@" + chord.start.to_string() + "+" + chord.duration.to_string();
}

// A top-level chord is shown as Chord(...), chords inside a group bare.
std::string show(const AnalysisElement& e) {
  // Only a top-level plain chord is wrapped in Chord(...), which sets it apart from a group;
  // inside a group `tree_text` prints chords bare.
  if (const TimedChord* chord = e.get_if<TimedChord>()) return "Chord(" + show_timed(*chord) + ")";
  return testing::tree_text(e, show_timed);
}

std::string show(const std::vector<AnalysisElement>& elements) {
  std::string text;
  // A space goes between top-level elements and none before the first, so empty input prints "".
  for (const AnalysisElement& e : elements) text += (text.empty() ? "" : " ") + show(e);
  return text;
}

// The printed structure, or the message that stopped the analysis.
template <typename F>
std::string outcome(F run) {
  // Only `Failure` is caught, so a row can expect either a structure or the error text; any other
  // exception escapes and fails the test.
  try {
    return show(run());
  } catch (const Failure& e) {
    return "Failure: " + e.message();
  }
}

// Merging only, with no grouping pass, for the rows that check what merging alone does.
std::vector<AnalysisElement> chords(const Input& input) { return testing::merged(input); }

struct Row {
  const char* why;
  Input input;
  std::string want;
};

void expect_rows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    // `why` is streamed with a mismatch, naming the row that failed.
    EXPECT_EQ(outcome([&] { return testing::grouped(row.input); }), row.want) << row.why;
  }
}

// Starts add up from the durations, so Dm7 4, G7 4 and CMaj7 8 start at 0, 4 and 8. By
// `beat_weight`, the first row's II at beat 0 weighs 15 and its V at beat 4 weighs 13, and they
// group; in the second row the II at 4 weighs 13 and the V at 8 weighs 14, and nothing groups.
TEST(Grouping, WorkedExamples) {
  expect_rows({
      {"II-V then its tonic", {{"Dm7", 4}, {"G7", 4}, {"CMaj7", 8}}, "TwoFive(Dm7@0+4,G7@4+4) Chord(CMaj@8+8)"},
      {"II weaker than V, V weaker than I",
       {{"C", 4}, {"Dm7", 4}, {"G7", 4}, {"C", 4}},
       "Chord(CMaj@0+4) Chord(Dm7@4+4) Chord(G7@8+4) Chord(CMaj@12+4)"},
      {"dominants down by fifths",
       {{"E7", 4}, {"A7", 4}, {"D7", 4}, {"G7", 4}, {"C", 4}},
       "DominantChain(E7@0+4,A7@4+4,D7@8+4,G7@12+4) Chord(CMaj@16+4)"},
      {"turnaround pattern 1",
       {{"C", 2}, {"Eb", 2}, {"Ab", 2}, {"Db", 2}},
       "Turnaround(CMaj@0+2,EbMaj@2+2,AbMaj@4+2,DbMaj@6+2)"},
      {"turnaround pattern 5, key root a third below",
       {{"Em7", 2}, {"Ebm7", 2}, {"Dm7", 2}, {"Db7", 2}},
       "Turnaround(Em7@0+2,Ebm7@2+2,Dm7@4+2,Db7@6+2)"},
      {"V reached through a passing chord",
       {{"Dm7", 2}, {"Ab7", 2}, {"G7", 4}, {"C", 8}},
       "TwoFive(Dm7@0+2,PassingChord(Ab7@2+2,G7@4+4)) Chord(CMaj@8+8)"},
      {"resolution through a passing chord",
       {{"C", 4}, {"G7", 2}, {"Db7", 2}, {"C", 8}},
       "Chord(CMaj@0+4) Chord(G7@4+2) PassingChord(Db7@6+2,CMaj@8+8)"},
      {"chain of II-Vs",
       {{"Bm7", 2}, {"E7", 2}, {"Em7", 2}, {"A7", 2}, {"Am7", 2}, {"D7", 2}, {"Dm7", 2}, {"G7", 2}, {"C", 2}},
       "DominantChain(TwoFive(Bm7@0+2,E7@2+2),TwoFive(Em7@4+2,A7@6+2),TwoFive(Am7@8+2,D7@10+2),"
       "TwoFive(Dm7@12+2,G7@14+2)) Chord(CMaj@16+2)"},
  });
}

TEST(Grouping, Turnarounds) {
  expect_rows({
      {"no chords", {}, ""},
      {"fewer than four", {{"C", 2}, {"Eb", 2}, {"Ab", 2}}, "Chord(CMaj@0+2) Chord(EbMaj@2+2) Chord(AbMaj@4+2)"},
      {"unequal durations",
       {{"C", 2}, {"Eb", 2}, {"Ab", 2}, {"Db", 4}},
       "Chord(CMaj@0+2) Chord(EbMaj@2+2) Chord(AbMaj@4+2) Chord(DbMaj@6+4)"},
      {"sharps read as #II, #V, #I",
       {{"C", 2}, {"D#", 2}, {"G#", 2}, {"C#", 2}},
       "Chord(CMaj@0+2) Chord(D#Maj@2+2) Chord(G#Maj@4+2) Chord(C#Maj@6+2)"},
      {"a ?? kind fails its window quietly",
       {{"C", 2}, {"Ebsus", 2}, {"Ab", 2}, {"Db", 2}},
       "Chord(CMaj@0+2) Chord(Eb??@2+2) Chord(AbMaj@4+2) Chord(DbMaj@6+2)"},
      {"the search moves on past a failed window, and no pass groups a turnaround",
       {{"Gsus", 2}, {"C", 2}, {"Eb", 2}, {"Ab", 2}, {"Db", 2}, {"C", 8}},
       "Chord(G??@0+2) Turnaround(CMaj@2+2,EbMaj@4+2,AbMaj@6+2,DbMaj@8+2) Chord(CMaj@10+8)"},
      {"an unspellable root against the key root fails the window quietly",
       {{"B#", 2}, {"D#", 2}, {"G#", 2}, {"Fb", 2}},
       "Chord(B#Maj@0+2) Chord(D#Maj@2+2) Chord(G#Maj@4+2) Chord(FbMaj@6+2)"},
      {"merged neighbours count as one chord",
       {{"C", 1}, {"C", 1}, {"Eb", 2}, {"Ab", 2}, {"Db", 2}},
       "Turnaround(CMaj@0+2,EbMaj@2+2,AbMaj@4+2,DbMaj@6+2)"},
  });
}

TEST(Grouping, TwoFives) {
  // In "II and V on equally strong beats", beats 0 and 16 both weigh 15, so no TwoFive forms. Dm7
  // and Dm7/C merge into one II of 4 beats, which then groups with G7.
  expect_rows({
      {"V a semitone below the II", {{"Dm7", 2}, {"Db7", 2}}, "TwoFive(Dm7@0+2,Db7@2+2)"},
      {"half-diminished II", {{"Bm7b5", 2}, {"E7", 2}}, "TwoFive(Bm7b5@0+2,E7@2+2)"},
      {"a minor triad is no II", {{"Dm", 2}, {"G7", 2}}, "Chord(Dm@0+2) Chord(G7@2+2)"},
      {"II and V on equally strong beats", {{"Dm7", 16}, {"G7", 4}}, "Chord(Dm7@0+16) Chord(G7@16+4)"},
      {"merged II", {{"Dm7", 2}, {"Dm7/C", 2}, {"G7", 4}}, "TwoFive(Dm7@0+4,G7@4+4)"},
  });
}

TEST(Grouping, DominantChains) {
  // A chain stops before the chord its last dominant leads to: the Dm7 after E7 A7 stays a plain
  // chord.
  expect_rows({
      {"chain of two before a minor seventh",
       {{"E7", 4}, {"A7", 4}, {"Dm7", 8}},
       "DominantChain(E7@0+4,A7@4+4) Chord(Dm7@8+8)"},
      {"chain down by semitones", {{"A7", 2}, {"Ab7", 2}, {"G7", 4}}, "DominantChain(A7@0+2,Ab7@2+2,G7@4+4)"},
      {"tritone reached through a passing chord",
       {{"A7", 2}, {"Eb7", 2}, {"D7", 4}},
       "DominantChain(A7@0+2,PassingChord(Eb7@2+2,D7@4+4))"},
  });
}

TEST(Grouping, PassingChords) {
  // The two longer rows differ only at beat 6, A7 against Am7. After A7 the Db7 stays a plain
  // chord; after Am7 it groups with the final C as a PassingChord.
  expect_rows({
      {"nothing is stronger than beat 0", {{"G7", 4}, {"C", 4}}, "Chord(G7@0+4) Chord(CMaj@4+4)"},
      {"the element a dominant resolves to is not taken as a head",
       {{"C", 6}, {"A7", 2}, {"Dm7", 2}, {"G7", 1}, {"Db7", 1}, {"C", 4}},
       "Chord(CMaj@0+6) Chord(A7@6+2) TwoFive(Dm7@8+2,G7@10+1) Chord(Db7@11+1) Chord(CMaj@12+4)"},
      {"the same II-V as a head resolves through the passing chord",
       {{"C", 6}, {"Am7", 2}, {"Dm7", 2}, {"G7", 1}, {"Db7", 1}, {"C", 4}},
       "Chord(CMaj@0+6) Chord(Am7@6+2) TwoFive(Dm7@8+2,G7@10+1) PassingChord(Db7@11+1,CMaj@12+4)"},
  });
}

TEST(Grouping, UnspellableNeighbourRootsStopTheAnalysis) {
  // The message names both roots in time order. In the third row the grouped V, Cb, is compared
  // with the D# that follows it.
  expect_rows({
      {"B# then Fb", {{"B#", 4}, {"Fb", 4}}, "Failure: B# - Fb results in invalid interval"},
      {"Fb then B#", {{"Fb", 4}, {"B#", 4}}, "Failure: Fb - B# results in invalid interval"},
      {"a II-V's V against the next chord",
       {{"Gbm7", 2}, {"Cb7", 2}, {"D#", 4}},
       "Failure: Cb - D# results in invalid interval"},
      {"an unparsable chord", {{"C", 4}, {"Cmaj7", 4}}, "Failure: Unknown chord type: maj7"},
  });
}

TEST(Grouping, EachLaterPassLetsAnUnspellableIntervalThrough) {
  // The turnaround pass leaves B# then Fb as plain chords, while each later pass, run alone on the
  // same pair, throws.
  const std::vector<AnalysisElement> elements = chords({{"B#", 4}, {"Fb", 4}});
  EXPECT_EQ(outcome([&] { return structure::group_turnarounds(elements); }), "Chord(B#Maj@0+4) Chord(FbMaj@4+4)");
  const std::string failure = "Failure: B# - Fb results in invalid interval";
  EXPECT_EQ(outcome([&] { return structure::group_two_fives(elements); }), failure);
  EXPECT_EQ(outcome([&] { return structure::group_dominant_chains(elements); }), failure);
  EXPECT_EQ(outcome([&] { return structure::group_passing_chords(elements); }), failure);
}

TEST(Grouping, EveryPassMapsEmptyToEmpty) {
  const std::vector<AnalysisElement> none;
  EXPECT_TRUE(structure::group_turnarounds(none).empty());
  EXPECT_TRUE(structure::group_two_fives(none).empty());
  EXPECT_TRUE(structure::group_dominant_chains(none).empty());
  EXPECT_TRUE(structure::group_passing_chords(none).empty());
}

TEST(MergedChords, StartsEachChordWhereTheLastEnds) {
  // Starts accumulate from the durations: 0, then 0+4=4, then 4+2=6.
  EXPECT_EQ(show(testing::merged(Input{{"C", 4}, {"F", 2}, {"G7", 2}})),
            "Chord(CMaj@0+4) Chord(FMaj@4+2) Chord(G7@6+2)");
  EXPECT_TRUE(testing::merged(Input{}).empty());
}

TEST(MergedChords, ParseEachSymbolOnceAndShareIt) {
  // Equal symbols are parsed once, so the first and third chords' original intervals share one
  // address; the F between them keeps them unmerged, which the third chord's start of 4+4=8
  // confirms.
  const auto merged = testing::merged(Input{{"C:3.5.b7.9", 4}, {"F", 4}, {"C:3.5.b7.9", 4}});
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(&first_chord(merged[0]).simplified.original().intervals(),
            &first_chord(merged[2]).simplified.original().intervals());
  EXPECT_EQ(first_chord(merged[2]).start, Rational(8));
}

TEST(MergedChords, ReadEveryOneOfThousandsOfDistinctSymbolsRight) {
  // More distinct symbols than are kept from one chart to the next, read
  // twice: every chord must be the one its symbol names, kept or not.
  const std::vector<std::string> notes = {"Cb", "C", "C#", "Db", "D", "D#", "Eb", "E", "E#", "Fb", "F",
                                          "F#", "Gb", "G", "G#", "Ab", "A", "A#", "Bb", "B", "B#"};
  // 21 basses, 12 suffixes and 21 roots give 5292 symbols.
  std::vector<std::string> symbols;
  // Neighbours differ in their root, so that none are merged.
  for (const std::string& bass : notes) {
    for (const char* suffix : {"", "m", "7", "m7", "Maj7", "6", "9", "13", "sus", "m6", "m9", "7sus"}) {
      for (const std::string& root : notes) symbols.push_back(root + suffix + "/" + bass);
    }
  }
  Input input;
  for (const std::string& symbol : symbols) input.push_back({symbol, 1});
  for (int round = 0; round < 2; ++round) {
    const std::vector<AnalysisElement> merged = testing::merged(input);
    ASSERT_EQ(merged.size(), symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      // Each chord is checked against a fresh `of_symbol` reading of its own symbol, in both its
      // simplified and its original form.
      const SimplifiedChord expected = SimplifiedChord::of_symbol(symbols[i]);
      const SimplifiedChord& read = first_chord(merged[i]).simplified;
      ASSERT_EQ(read.to_string(), expected.to_string()) << symbols[i];
      ASSERT_EQ(read.original().to_string(), expected.original().to_string()) << symbols[i];
    }
  }
}

TEST(MergedChords, JoinsEqualNeighboursOnly) {
  // C7 and C9 both simplify to C7 yet stay apart, so merging compares more than the simplified
  // name; C#7 and Db7 stay apart by spelling alone.
  const std::vector<Row> rows = {
      {"three equal chords", {{"C", 4}, {"C", 4}, {"C", 2}}, "Chord(CMaj@0+10)"},
      {"spelled roots differ", {{"C#7", 2}, {"Db7", 2}}, "Chord(C#7@0+2) Chord(Db7@2+2)"},
      {"only neighbours are compared",
       {{"C", 2}, {"G7", 2}, {"C", 2}},
       "Chord(CMaj@0+2) Chord(G7@2+2) Chord(CMaj@4+2)"},
      {"same kind, other chord type", {{"C7", 2}, {"C9", 2}}, "Chord(C7@0+2) Chord(C7@2+2)"},
  };
  for (const Row& row : rows) EXPECT_EQ(show(chords(row.input)), row.want) << row.why;
}

TEST(MergeRepeatedChords, KeepsTheFirstSymbolWithItsBass) {
  // The merged chord keeps the first symbol: C then C/E stays "C", and C/E then C stays "C/E" with
  // a duration of 2+2=4.
  EXPECT_EQ(first_chord(chords({{"C", 2}, {"C/E", 2}})[0]).simplified.original().to_string(), "C");
  const std::vector<AnalysisElement> merged = chords({{"C/E", 2}, {"C", 2}});
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(first_chord(merged[0]).simplified.original().to_string(), "C/E");
  EXPECT_EQ(first_chord(merged[0]).duration, Rational(4));
}

TEST(Element, FirstAndLastChords) {
  // `first_chord` and `last_chord` go down through nested groups: this TwoFive's last chord is G7,
  // the target inside its V's PassingChord, not Ab7.
  const auto two_five = testing::grouped({{"Dm7", 2}, {"Ab7", 2}, {"G7", 4}})[0];
  EXPECT_EQ(show_timed(last_chord(two_five)), "G7@4+4");
  EXPECT_EQ(show_timed(first_chord(two_five)), "Dm7@0+2");
  const auto chain = testing::grouped({{"Em7", 2}, {"A7", 2}, {"Am7", 2}, {"D7", 2}})[0];
  EXPECT_EQ(show_timed(last_chord(chain)), "D7@6+2");
  EXPECT_EQ(show_timed(first_chord(chain)), "Em7@0+2");
  const auto turnaround = testing::grouped({{"C", 2}, {"Eb", 2}, {"Ab", 2}, {"Db", 2}})[0];
  EXPECT_EQ(show_timed(last_chord(turnaround)), "DbMaj@6+2");
  EXPECT_EQ(show_timed(first_chord(turnaround)), "CMaj@0+2");
  const std::vector<AnalysisElement> pair = chords({{"Db7", 2}, {"C", 2}});
  const AnalysisElement pair_element = testing::passing_chord(pair[0], pair[1]);
  EXPECT_EQ(show_timed(last_chord(pair_element)), "CMaj@2+2");
  EXPECT_EQ(show_timed(first_chord(pair_element)), "Db7@0+2");
}

TEST(Element, EveryChordInTimeOrder) {
  // `for_each_chord` visits the chords of nested groups in time order, with the II-V chain, the
  // II-V through Ab7 and the final C making a single sequence.
  const auto elements = testing::grouped(
      {{"Bm7", 2}, {"E7", 2}, {"Em7", 2}, {"A7", 2}, {"Dm7", 2}, {"Ab7", 2}, {"G7", 4}, {"C", 4}});
  std::string seen;
  for (const AnalysisElement& e : elements) {
    for_each_chord(e, [&](const TimedChord& c) { seen += show_timed(c) + " "; });
  }
  EXPECT_EQ(seen, "Bm7@0+2 E7@2+2 Em7@4+2 A7@6+2 Dm7@8+2 Ab7@10+2 G7@12+4 CMaj@16+4 ");
}

// Reversing the four bits: p=1 (0001) becomes 1000=8 and weighs 7; p=8 becomes 1 and weighs 14.
// The weights repeat every 16 beats, for negative positions too.
TEST(Tables, BeatWeightsAndReferenceIntervals) {
  // 15 minus the position in the 16-beat cycle with its four bits reversed.
  for (int p = 0; p < 16; ++p) {
    const int reversed = (p & 1) << 3 | (p & 2) << 1 | (p & 4) >> 1 | (p & 8) >> 3;
    EXPECT_EQ(structure::beat_weight(p), 15 - reversed) << p;
    EXPECT_EQ(structure::beat_weight(p + 32), 15 - reversed) << p + 32;
    EXPECT_EQ(structure::beat_weight(p - 16), 15 - reversed) << p - 16;
  }
  EXPECT_EQ(Interval::minor_second().semi(), 1);
  EXPECT_EQ(Interval::perfect_fifth().semi(), 7);
  EXPECT_EQ(Interval::minor_second().to_string(), "b2");
  EXPECT_EQ(Interval::perfect_fifth().to_string(), "5");
}

TEST(Tables, RomanReadingFollowsTheSpelling) {
  // The reading follows the spelled root: Eb against C reads bIII, while D#, the same pitch, reads
  // #II. A sus chord, or a root such as Fb that cannot be spelled against G#, has no reading.
  const Note c = Note::of_string("C");
  const auto reading = [](const char* symbol, Note tonic) {
    const auto roman = roman_reading(SimplifiedChord::of_symbol(symbol), tonic);
    return roman ? roman->to_string() : "(none)";
  };
  EXPECT_EQ(reading("Ebm7", c), "bIIIm7");
  EXPECT_EQ(reading("D#m7", c), "#IIm7");
  EXPECT_EQ(reading("G7", Note::of_string("Eb")), "III7");
  EXPECT_EQ(reading("Gsus", c), "(none)");
  EXPECT_EQ(reading("Fb7", Note::of_string("G#")), "(none)");
}

}  // namespace
}  // namespace sorvo
