/*
 * Tests how chords are classified against keys. Each chord gets a roman reading relative to the
 * key's tonic, and classify keeps the class of the first test it matches. Groups are classified by
 * one representative chord. The tests also cover the fixed tie order of the 24 candidate keys, a
 * table listing for each element the candidates that classify it, the key-name and key-fit
 * helpers, and the cost of each class.
 */
#include "keys/classification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "chords/roman_chord.h"
#include "key_test_helpers.h"
#include "support/element_trees.h"

namespace sorvo::keys {
namespace {

using testing::chord;
using testing::chords;
using testing::key;
using CC = ChordClass;

// The roman reading of a plain chord, or "none".
std::string reading(std::string_view chord_name, std::string_view key_name) {
  // The chord symbol is simplified and read against the key's tonic alone; when there is no roman
  // reading the helper returns "none".
  const auto roman = roman_reading(SimplifiedChord::of_symbol(chord_name), key(key_name).tonic);
  return roman ? roman->to_string() : "none";
}

// The same three chords are read in six keys, so one chord can land in every class: G7 is V7 and
// Dominant in C, II7 and SecondaryDominant in F.
TEST(Classification, ChordsAgainstSixKeys) {
  struct Case {
    std::string_view key, chord, roman;
    ChordClass expected;
  };
  const Case cases[] = {
      {"C", "Dm7", "IIm7", CC::Diatonic},   {"C", "G7", "V7", CC::Dominant},
      {"C", "CMaj7", "IMaj", CC::Tonic},    {"F", "Dm7", "VIm7", CC::Diatonic},
      {"F", "G7", "II7", CC::SecondaryDominant}, {"F", "CMaj7", "VMaj", CC::Unclassified},
      {"G", "Dm7", "Vm7", CC::Borrowed},    {"G", "G7", "I7", CC::SecondaryDominant},
      {"G", "CMaj7", "IVMaj", CC::Diatonic}, {"Dm", "Dm7", "Im7", CC::Tonic},
      {"Dm", "G7", "IV7", CC::SecondaryDominant}, {"Dm", "CMaj7", "bVIIMaj", CC::Unclassified},
      {"Am", "Dm7", "IVm7", CC::Diatonic},  {"Am", "G7", "bVII7", CC::SecondaryDominant},
      {"Am", "CMaj7", "bIIIMaj", CC::Diatonic}, {"Cm", "Dm7", "IIm7", CC::Diatonic},
      {"Cm", "G7", "V7", CC::Dominant},     {"Cm", "CMaj7", "IMaj", CC::Unclassified},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chord) + " in " + std::string(c.key));
    EXPECT_EQ(reading(c.chord, c.key), c.roman);
    // A one-element classify_all must give a one-entry array with the class expected for that
    // chord alone.
    EXPECT_EQ(classify_all(std::vector{chord(c.chord)}, key(c.key)), ClassArray{c.expected});
  }
}

// Each chord here could match more than one test, and the comment beside it names the roman
// reading that decides which test comes first.
TEST(Classification, FirstMatchingTestDecides) {
  struct Case {
    std::string_view key, chord;
    ChordClass expected;
  };
  const Case cases[] = {
      {"C", "C6", CC::Tonic},                 // IMaj is Tonic, not Diatonic
      {"C", "C7", CC::SecondaryDominant},     // I7
      {"C", "F7", CC::SubstituteDominant},    // IV7
      {"C", "Bb7", CC::SubstituteDominant},   // bVII7, also a borrowed chord
      {"C", "Db7", CC::Dominant},             // bII7
      {"Cm", "Db7", CC::Dominant},            // bII7 before the substitutes
      {"Cm", "G7", CC::Dominant},
      {"Cm", "D7", CC::SecondaryDominant},    // II7 before the substitutes
      {"Cm", "Bbdim", CC::Diatonic},          // bVIIdim
      {"Cm", "Bdim", CC::Diminished},
      {"C", "Bdim7", CC::Diminished},
      {"C", "Fm6", CC::Borrowed},
      {"Cm", "Fm6", CC::Diatonic},
      {"Cm", "Ab", CC::Diatonic},             // bVIMaj
      {"C", "Gb7", CC::SubstituteDominant},   // bV7: degrees follow the spelling
      {"C", "F#7", CC::Unclassified},         // #IV7 is in no list
      {"C", "G", CC::Unclassified},           // VMaj
      {"Cm", "G", CC::Unclassified},
      {"C", "Csus", CC::Unclassified},        // kind "??" has no roman chord
      {"Cm", "Csus", CC::Unclassified},
      {"G#m", "Fb7", CC::Unclassified},       // Fb - G# cannot be spelled
      {"G#m", "G#m6", CC::Tonic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chord) + " in " + std::string(c.key));
    EXPECT_EQ(classify(chord(c.chord), key(c.key)), c.expected);
  }
}

// Both failure kinds give no roman reading: a chord kind with no roman form, and a root that
// cannot be spelled as a degree of the key.
TEST(Classification, ChordsWithoutARomanReadingAreUnclassified) {
  EXPECT_EQ(reading("Csus", "C"), "none");  // kind "??"
  EXPECT_EQ(reading("Fb7", "G#m"), "none");  // Fb - G# cannot be spelled
  EXPECT_EQ(classify(chord("Csus"), key("C")), CC::Unclassified);
  EXPECT_EQ(classify(chord("Fb7"), key("G#m")), CC::Unclassified);
}

// The two-five and the chain are read by their last chord (G7, Dominant). The passing chord is
// read by its last chord (CMaj7, Tonic), and the turnaround by its first chord (CMaj7, Tonic).
TEST(Classification, GroupsAreClassifiedByARepresentativeChord) {
  // A turnaround by its first chord, anything else by its last.
  const AnalysisElement two_five = sorvo::testing::two_five(chord("Dm7", 0, 2), chord("G7", 2, 2));
  const AnalysisElement turnaround = sorvo::testing::turnaround(chords({"CMaj7", "Am7", "Dm7", "G7"}, 2));
  const AnalysisElement passing = sorvo::testing::passing_chord(chord("Db7", 0, 1), chord("CMaj7", 1, 4));
  const AnalysisElement chain = sorvo::testing::dominant_chain({chord("A7"), chord("D7"), chord("G7")});
  EXPECT_EQ(classify_all(std::vector{two_five, turnaround, passing, chain}, key("C")),
            (ClassArray{CC::Dominant, CC::Tonic, CC::Tonic, CC::Dominant}));
}

// Ties between keys are broken by this order: the 12 majors first, then the 12 minors.
TEST(Classification, CandidateKeysInTieOrder) {
  std::string names;
  for (const Key& k : candidate_keys()) names += k.name() + " ";
  EXPECT_EQ(names,
            "Gb Db Ab Eb Bb F C G D A E B Ebm Bbm Fm Cm Gm Dm Am Em Bm F#m C#m G#m ");
}

// The chart's table lists, element by element, the candidates that classify
// it, with the classes that classifying in one key at a time gives.
TEST(Classification, TableOfEveryElementInEveryCandidate) {
  // Csus at index 4 has no roman reading, and Ebdim7 is included so the table also holds a
  // diminished chord.
  const std::vector<AnalysisElement> elements = chords({"Dm7", "G7", "CMaj7", "F#m7b5", "Csus", "Ebdim7"});
  // The expected rows are built one key at a time from classify. A row keeps only the candidates
  // whose class is not Unclassified, as (candidate index, class) pairs in candidate order.
  const ClassTable table = classify_in_candidates(elements);
  ASSERT_EQ(table.candidate_count(), candidate_keys().size());
  ASSERT_EQ(table.element_count(), elements.size());
  for (std::size_t e = 0; e < elements.size(); ++e) {
    std::vector<CandidateClass> expected;
    for (std::size_t c = 0; c < candidate_keys().size(); ++c) {
      const ChordClass chord_class = classify(elements[e], candidate_keys()[c]);
      // The candidate index is stored as uint8_t; all 24 indices fit.
      if (chord_class != CC::Unclassified) expected.push_back({static_cast<std::uint8_t>(c), chord_class});
    }
    EXPECT_TRUE(std::ranges::equal(table.of_element(e), expected)) << "element " << e;
  }
  EXPECT_TRUE(table.of_element(4).empty());  // Csus has no roman reading
  // With no elements the table has no rows.
  EXPECT_EQ(classify_in_candidates({}).element_count(), 0u);
}

TEST(Classification, KeyNamesAndFittingKeys) {
  // A trailing 'm' marks a minor key only when the name is longer than one character.
  EXPECT_EQ(key("Am"), (Key{Note::of_string("A"), true}));
  EXPECT_EQ(key("Ebm").name(), "Ebm");
  EXPECT_EQ(key("Gb"), (Key{Note::of_string("Gb"), false}));
  // An empty chord list fits any key.
  EXPECT_TRUE(fits_key({}, key("C")));
  EXPECT_TRUE(fits_key(chords({"Dm7", "G7", "CMaj7"}), key("C")));
  // In F the same chords do not all fit, so fits_key is false.
  EXPECT_FALSE(fits_key(chords({"Dm7", "G7", "CMaj7"}), key("F")));
}

// Lower cost is better: Tonic is the cheapest at -10, and Unclassified costs infinity.
TEST(Classification, Costs) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const std::pair<ChordClass, double> table[] = {
      {CC::Tonic, -10.0},           {CC::Diatonic, -4.0},          {CC::Dominant, -3.0},
      {CC::SecondaryDominant, -2.0}, {CC::SubstituteDominant, -1.0}, {CC::Diminished, 0.0},
      {CC::Borrowed, 0.0},          {CC::Unclassified, inf},
  };
  for (const auto& [c, expected] : table) EXPECT_EQ(cost(c), expected);
}

}  // namespace
}  // namespace sorvo::keys
