// The quadratic tables that the fast division is held to, checked on small
// class arrays against the rules written out by hand.
#include "reference_partition.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "key_test_helpers.h"
#include "keys/classification.h"

namespace sorvo::keys::reference {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
using CC = ChordClass;

// Every stretch of Diatonic, Dominant, Tonic is checked cell by cell against each table.
TEST(ReferenceTables, DominantResolvingToTonic) {
  const ClassArray a{CC::Diatonic, CC::Dominant, CC::Tonic};
  struct Cell {
    std::size_t i, j;
    double sum;
    bool tonic, classified, tonic_or_diatonic;
    int resolutions;
    double major;
  };
  // The sums show costs of -4 for Diatonic, -3 for Dominant and -10 for Tonic. Stretches without
  // the Tonic cost infinity in major, and the two holding the Dominant-Tonic pair add one
  // resolution each, so -17 becomes -1'000'017.
  const Cell cells[] = {
      {0, 0, -4, false, true, true, 0, inf},   {0, 1, -7, false, true, true, 0, inf},
      {0, 2, -17, true, true, true, 1, -1'000'017}, {1, 1, -3, false, true, false, 0, inf},
      {1, 2, -13, true, true, true, 1, -1'000'013}, {2, 2, -10, true, true, true, 0, -10},
  };
  const auto sums = class_cost_sums(a), major = major_costs(a);
  const auto tonic = holds_tonic(a), classified = all_classified(a), dia = holds_tonic_or_diatonic(a);
  const auto borrowed = borrowed_rule_holds(a);
  const auto resolutions = resolution_steps(a);
  for (const Cell& x : cells) {
    SCOPED_TRACE(std::to_string(x.i) + ".." + std::to_string(x.j));
    const std::size_t l = x.j - x.i;
    EXPECT_EQ(sums.at(x.i, l), x.sum);
    EXPECT_EQ(tonic.at(x.i, l), x.tonic);
    EXPECT_EQ(classified.at(x.i, l), x.classified);
    EXPECT_EQ(dia.at(x.i, l), x.tonic_or_diatonic);
    // With no Borrowed element each stretch is a single run, so the rule reduces to holding a
    // Tonic or Diatonic.
    EXPECT_EQ(borrowed.at(x.i, l), x.tonic_or_diatonic);  // nothing is borrowed
    EXPECT_EQ(resolutions.at(x.i, l), x.resolutions);
    EXPECT_EQ(major.at(x.i, l), x.major);
  }
}

// The loop builds and sizes the table of every candidate key, but only C, Dm and G get exact
// cells.
TEST(ReferenceTables, CostsOfATwoFiveOneInEveryCandidate) {
  const std::vector<AnalysisElement> elements = testing::chords({"Dm7", "G7", "CMaj7"});
  for (const Key& key : candidate_keys()) {
    const ClassArray a = classify_all(elements, key);
    const auto costs = key.is_minor ? minor_costs(a) : major_costs(a);
    ASSERT_EQ(costs.size(), 3u) << key.name();
    if (key.name() == "C") {
      EXPECT_EQ(costs.at(0, 2), -1'000'017);
      // G7 alone holds no Tonic, so C does not admit it.
      EXPECT_EQ(costs.at(1, 0), inf);
    } else if (key.name() == "Dm") {
      EXPECT_EQ(costs.at(0, 0), -10);  // Dm7 is Im7 of D minor
    } else if (key.name() == "G") {  // no Tonic anywhere
      for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t l = 0; i + l < 3; ++l) EXPECT_EQ(costs.at(i, l), inf);
      }
    }
  }
  EXPECT_EQ(major_costs({}).size(), 0u);
}

TEST(ReferenceTables, BorrowedChordBetweenTonics) {
  const ClassArray a{CC::Tonic, CC::Borrowed, CC::Tonic};
  const auto major = major_costs(a);
  EXPECT_EQ(major.at(0, 0), -10);
  EXPECT_EQ(major.at(0, 1), inf);  // ends borrowed
  // Two Tonics at -10 give -20, so the Borrowed element adds nothing to the sum.
  EXPECT_EQ(major.at(0, 2), -20);
  EXPECT_EQ(major.at(1, 0), inf);  // starts borrowed
  EXPECT_EQ(major.at(1, 1), inf);
  EXPECT_EQ(major.at(2, 0), -10);
  // A minor key has no borrowed-chord rule.
  EXPECT_EQ(minor_costs(a).at(0, 1), -10);
  // Borrowed, Tonic holds a Tonic and is fully classified, which is all a minor key asks, though
  // in major it starts borrowed.
  EXPECT_EQ(minor_costs(a).at(1, 1), -10);
}

TEST(ReferenceTables, ResolutionsAndUnclassifiedElements) {
  const ClassArray a{CC::Dominant, CC::Tonic, CC::Dominant, CC::Tonic};
  const auto resolutions = resolution_steps(a);
  EXPECT_EQ(resolutions.at(0, 3), 2);
  EXPECT_EQ(resolutions.at(0, 2), 1);  // ends on the second dominant
  EXPECT_EQ(resolutions.at(1, 1), 0);
  EXPECT_EQ(resolutions.at(1, 2), 1);
  // -26 is two Dominants at -3 and two Tonics at -10; each of the two resolutions adds -1'000'000.
  EXPECT_EQ(major_costs(a).at(0, 3), -26 - 2'000'000);
  const ClassArray b{CC::Tonic, CC::Unclassified, CC::Tonic};
  // An Unclassified element makes the whole sum infinite, so neither key admits the stretch, while
  // the lone Tonic after it stays at -10.
  EXPECT_EQ(class_cost_sums(b).at(0, 2), inf);
  EXPECT_EQ(major_costs(b).at(0, 2), inf);
  EXPECT_EQ(minor_costs(b).at(0, 2), inf);
  EXPECT_EQ(minor_costs(b).at(2, 0), -10);
}

// The borrowed-chord rule in words, to check the table's recurrence against.
bool borrowed_rule(const ClassArray& a, std::size_t i, std::size_t j) {
  // Both ends must be non-borrowed.
  if (a[i] == CC::Borrowed || a[j] == CC::Borrowed) return false;
  // Scans left to right, keeping whether the current non-borrowed run has held a Tonic or
  // Diatonic; a borrowed element that ends such a run rejects the stretch if it has not, and the
  // flag starts afresh after it.
  bool run_has_dia = false;
  for (std::size_t x = i; x <= j; ++x) {
    if (a[x] == CC::Borrowed) {
      if (x > i && a[x - 1] != CC::Borrowed && !run_has_dia) return false;
      run_has_dia = false;
    } else if (a[x] == CC::Tonic || a[x] == CC::Diatonic) {
      run_has_dia = true;
    }
  }
  // a[j] is not Borrowed, so the flag belongs to the final run.
  return run_has_dia;
}

// Exhaustive: 4^n arrays for each n up to 6, every stretch of each compared with the hand-written
// rule.
TEST(ReferenceTables, BorrowedRuleOnEverySequenceOfUpToSixClasses) {
  const ClassArray alphabet{CC::Tonic, CC::Diatonic, CC::SecondaryDominant, CC::Borrowed};
  for (std::size_t n = 1; n <= 6; ++n) {
    std::size_t count = 1;
    for (std::size_t x = 0; x < n; ++x) count *= alphabet.size();
    for (std::size_t code = 0; code < count; ++code) {
      ClassArray a;
      // code is read as base-4 digits, lowest first: for n = 2, code 6 gives SecondaryDominant,
      // then Diatonic.
      for (std::size_t x = 0, rest = code; x < n; ++x, rest /= alphabet.size()) {
        a.push_back(alphabet[rest % alphabet.size()]);
      }
      const auto rule = borrowed_rule_holds(a);
      for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i; j < n; ++j) {
          ASSERT_EQ(rule.at(i, j - i), borrowed_rule(a, i, j))
              << "n " << n << " code " << code << " stretch " << i << ".." << j;
        }
      }
    }
  }
  // Tonic, Borrowed, SecondaryDominant, Borrowed, Tonic: the middle run has no diatonic chord.
  EXPECT_EQ(major_costs({CC::Tonic, CC::Borrowed, CC::SecondaryDominant, CC::Borrowed, CC::Tonic}).at(0, 4), inf);
}

}  // namespace
}  // namespace sorvo::keys::reference
