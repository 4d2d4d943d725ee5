// The least-cost partition against the quadratic tables it replaces: the
// per-key cost tables, the best-key table and the choice table, run on the
// same class arrays, must give the same regions, keys and totals.
#include "keys/least_cost_partition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "key_test_helpers.h"
#include "reference_partition.h"

namespace sorvo::keys {
namespace {

namespace reference = keys::reference;
using testing::CandidateKey;
using testing::partition_of;

using CC = ChordClass;

constexpr std::array<ChordClass, 8> all_classes = {
    CC::Tonic,      CC::Diatonic, CC::Dominant, CC::SecondaryDominant, CC::SubstituteDominant,
    CC::Diminished, CC::Borrowed, CC::Unclassified};

// The 24 candidates in tie order: 12 majors, then 12 minors.
constexpr std::size_t candidate_count = 24;

Mode mode_of(std::size_t candidate) { return candidate < 12 ? Mode::Major : Mode::Minor; }

// The 24 candidates over n elements, no element classified in any key.
std::vector<CandidateKey> unclassified_keys(std::size_t n) {
  std::vector<CandidateKey> keys;
  for (std::size_t c = 0; c < candidate_count; ++c) {
    keys.push_back({mode_of(c), ClassArray(n, CC::Unclassified)});
  }
  return keys;
}

// A region as both methods give it; no candidate means the fallback key.
struct Region {
  std::size_t first;
  std::optional<std::size_t> candidate;
  double total;
  friend bool operator==(const Region&, const Region&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Region& r) {
    out << "{" << r.first << " ";
    if (r.candidate) {
      out << "key " << *r.candidate;
    } else {
      out << "fallback";
    }
    return out << " " << r.total << "}";
  }
};

// The tables' answer on the same class arrays.
std::vector<Region> reference_regions(const std::vector<CandidateKey>& keys) {
  std::vector<std::pair<bool, ClassArray>> candidates;
  for (const CandidateKey& key : keys) candidates.emplace_back(key.mode == Mode::Minor, key.classes);
  const std::vector<reference::Choice> choices = reference::best_divisions(candidates);
  std::vector<Region> regions;
  for (std::size_t end = choices.size(); end > 0; end = choices[end - 1].start) {
    const reference::Choice& last = choices[end - 1];
    regions.push_back({last.start, last.candidate, last.total});
  }
  std::ranges::reverse(regions);
  return regions;
}

std::vector<Region> new_regions(const std::vector<CandidateKey>& keys) {
  std::vector<Region> regions;
  for (const DivisionRegion& r : partition_of(keys)) regions.push_back({r.first, r.candidate, r.total});
  return regions;
}

char letter(ChordClass c) { return "TDVSXOBU"[static_cast<int>(c)]; }

// The classified keys, one "key index: classes" each, for failure messages.
std::string describe(const std::vector<CandidateKey>& keys) {
  std::string text;
  for (std::size_t c = 0; c < keys.size(); ++c) {
    const ClassArray& a = keys[c].classes;
    if (std::ranges::all_of(a, [](ChordClass x) { return x == CC::Unclassified; })) continue;
    text += "\n  key " + std::to_string(c) + ": ";
    for (ChordClass x : a) text += letter(x);
  }
  return text + "\n  (T Tonic, D Diatonic, V Dominant, S Secondary, X Substitute, "
                "O Diminished, B Borrowed, U Unclassified; keys not shown all U)";
}

// Reports a difference with the class arrays that produced it.
bool same_as_reference(const std::vector<CandidateKey>& keys) {
  const std::vector<Region> expected = reference_regions(keys);
  const std::vector<Region> actual = new_regions(keys);
  if (actual == expected) return true;
  ADD_FAILURE() << "tables: " << ::testing::PrintToString(expected)
                << "\nnew:    " << ::testing::PrintToString(actual) << describe(keys);
  return false;
}

// The sequence numbered `code` among those of length n over the alphabet.
ClassArray sequence(std::size_t code, std::size_t n, std::span<const ChordClass> alphabet) {
  ClassArray a;
  for (std::size_t x = 0; x < n; ++x, code /= alphabet.size()) {
    a.push_back(alphabet[code % alphabet.size()]);
  }
  return a;
}

std::size_t power(std::size_t base, std::size_t exponent) {
  std::size_t result = 1;
  for (std::size_t x = 0; x < exponent; ++x) result *= base;
  return result;
}

// The iterator form: clang 14 rejects the ranges form with GCC 12's library.
ClassArray rotated(ClassArray a) {
  if (!a.empty()) std::rotate(a.begin(), a.begin() + 1, a.end());
  return a;
}

ClassArray reversed(ClassArray a) {
  std::ranges::reverse(a);
  return a;
}

// Each sequence is given, as it is, to a major key and to a later minor key
// (where it ties with the major but for the borrowed-chord rule), and, rotated
// and reversed, to two more keys that compete with it for every stretch. Keys
// that admit nothing would change nothing, so there are only these four.
bool every_sequence_matches(std::size_t n, std::span<const ChordClass> alphabet,
                            std::size_t sample_every = 1) {
  const std::size_t count = power(alphabet.size(), n);
  for (std::size_t code = 0; code < count; code += sample_every) {
    const ClassArray a = sequence(code, n, alphabet);
    const std::vector<CandidateKey> keys = {
        {Mode::Major, a}, {Mode::Major, rotated(a)}, {Mode::Minor, a}, {Mode::Minor, reversed(a)}};
    if (!same_as_reference(keys)) return false;
  }
  return true;
}

TEST(LeastCostPartition, EverySequenceOfUpToFiveClasses) {
  for (std::size_t n = 0; n <= 5; ++n) {
    SCOPED_TRACE("length " + std::to_string(n));
    ASSERT_TRUE(every_sequence_matches(n, all_classes));
  }
}

// Longer sequences over the classes whose rules differ (the other
// dominant-like classes and Diminished differ from these only in cost): every
// one of six elements, a fixed sample of seven and eight.
TEST(LeastCostPartition, SequencesOfSixToEightOverTheRuleClasses) {
  constexpr std::array<ChordClass, 5> rule_classes = {CC::Tonic, CC::Diatonic, CC::Dominant,
                                                      CC::Borrowed, CC::Unclassified};
  ASSERT_TRUE(every_sequence_matches(6, rule_classes));
  ASSERT_TRUE(every_sequence_matches(7, rule_classes, 13));
  ASSERT_TRUE(every_sequence_matches(8, rule_classes, 61));
}

// A fixed sample of the eight-element sequences over all classes.
TEST(LeastCostPartition, SampleOfEightOverAllClasses) {
  ASSERT_TRUE(every_sequence_matches(8, all_classes, 2003));
}

// Weights, in the order of `all_classes`, from which a key's classes are drawn.
using Weights = std::array<unsigned, 8>;

ChordClass draw(std::mt19937& random, const Weights& weights) {
  unsigned sum = 0;
  for (unsigned w : weights) sum += w;
  unsigned x = static_cast<unsigned>(random() % sum);
  std::size_t c = 0;
  while (x >= weights[c]) x -= weights[c++];
  return all_classes[c];
}

TEST(LeastCostPartition, RandomClassArrays) {
  struct Profile {
    std::string_view name;
    Weights weights;
    std::size_t distinct_arrays;  // keys share this many arrays, so that keys tie
  };
  const Profile profiles[] = {
      {"mostly unclassified, as in real charts", {3, 4, 2, 2, 1, 1, 2, 20}, candidate_count},
      {"mostly classified", {4, 4, 3, 2, 1, 1, 3, 2}, candidate_count},
      {"few distinct arrays", {4, 3, 3, 1, 1, 1, 3, 6}, 3},
      {"tonics and borrowed chords", {6, 1, 3, 1, 0, 0, 6, 2}, 5},
  };
  std::mt19937 random(20240611);
  for (const Profile& profile : profiles) {
    SCOPED_TRACE(profile.name);
    for (int round = 0; round < 500; ++round) {
      const std::size_t n = 9 + random() % 16;
      std::vector<ClassArray> arrays(profile.distinct_arrays);
      for (ClassArray& a : arrays) {
        for (std::size_t x = 0; x < n; ++x) a.push_back(draw(random, profile.weights));
      }
      std::vector<CandidateKey> keys = unclassified_keys(n);
      for (CandidateKey& key : keys) key.classes = arrays[random() % arrays.size()];
      ASSERT_TRUE(same_as_reference(keys)) << "round " << round;
    }
  }
}

// The classes repeated to n elements.
ClassArray repeated(const ClassArray& pattern, std::size_t n) {
  ClassArray a;
  for (std::size_t x = 0; x < n; ++x) a.push_back(pattern[x % pattern.size()]);
  return a;
}

TEST(LeastCostPartition, StructuredCharts) {
  constexpr std::size_t n = 160;
  struct Case {
    std::string_view name;
    std::vector<std::pair<std::size_t, ClassArray>> keys;
    ChordClass elsewhere = CC::Unclassified;  // every element in every other key
  };
  const ClassArray two_five_one = {CC::Diatonic, CC::Dominant, CC::Tonic};
  const Case cases[] = {
      {"one key held throughout", {{6, repeated(two_five_one, n)}}},
      {"one key held, with borrowed chords between tonics",
       {{6, repeated({CC::Tonic, CC::Borrowed, CC::Diatonic, CC::Borrowed, CC::Dominant}, n)}}},
      {"a tonic everywhere in every key", {}, CC::Tonic},
      {"nothing classified anywhere", {}},
      {"a major and its relative minor on the same tonics",
       {{6, repeated({CC::Tonic, CC::Diatonic}, n)}, {12 + 6, repeated({CC::Diatonic, CC::Tonic}, n)}}},
      {"borrowed runs without a diatonic chord between them",
       {{2, repeated({CC::Tonic, CC::Borrowed, CC::SecondaryDominant, CC::Borrowed, CC::Tonic,
                      CC::Dominant}, n)},
        {12 + 2, repeated({CC::Unclassified, CC::Tonic, CC::Dominant}, n)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CandidateKey> keys = unclassified_keys(n);
    for (CandidateKey& key : keys) key.classes = ClassArray(n, c.elsewhere);
    for (const auto& [candidate, classes] : c.keys) keys[candidate].classes = classes;
    EXPECT_TRUE(same_as_reference(keys));
  }
}

// Short regions in turn: each key holds a two-five-one on its own three
// elements and finds nothing elsewhere.
TEST(LeastCostPartition, ManyShortRegions) {
  constexpr std::size_t n = 3 * 80;
  std::vector<CandidateKey> keys = unclassified_keys(n);
  for (std::size_t block = 0; block < n / 3; ++block) {
    ClassArray& a = keys[(block * 7) % candidate_count].classes;
    a[3 * block] = CC::Diatonic;
    a[3 * block + 1] = CC::Dominant;
    a[3 * block + 2] = CC::Tonic;
  }
  EXPECT_TRUE(same_as_reference(keys));
}

// ---------------------------------------------------------------------------
// The interface's own edges

TEST(LeastCostPartition, NoElements) {
  EXPECT_TRUE(least_cost_partition({}, ClassTable(0)).empty());
  EXPECT_TRUE(partition_of(unclassified_keys(0)).empty());
}

TEST(LeastCostPartition, OneModePerCandidateOrRefused) {
  const std::vector<Mode> two_modes = {Mode::Major, Mode::Minor};
  EXPECT_THROW(least_cost_partition(two_modes, ClassTable(3)), std::invalid_argument);
}

TEST(ClassTable, ElementsListTheirCandidatesInOrder) {
  ClassTable table(3);
  const std::vector<CandidateClass> first = {{0, CC::Tonic}, {2, CC::Borrowed}};
  table.add_element(ClassRow(first));
  table.add_element(ClassRow());
  ASSERT_EQ(table.element_count(), 2u);
  EXPECT_TRUE(std::ranges::equal(table.of_element(0), first));
  EXPECT_TRUE(table.of_element(1).empty());

  const std::vector<CandidateClass> refused[] = {
      {{1, CC::Tonic}, {0, CC::Tonic}},     // out of order
      {{1, CC::Tonic}, {1, CC::Dominant}},  // twice
      {{0, CC::Unclassified}},
  };
  for (const auto& classes : refused) EXPECT_THROW(ClassRow{classes}, std::invalid_argument);
  EXPECT_THROW(table.add_element(ClassRow({{3, CC::Tonic}})), std::invalid_argument);  // no such candidate
  EXPECT_EQ(table.element_count(), 2u);
  EXPECT_THROW(ClassTable(ClassTable::max_candidates + 1), std::invalid_argument);
}

// Any number of candidates in any modes: a lone minor candidate with a
// borrowed chord takes it in, where a major one leaves it to the fallback.
TEST(LeastCostPartition, ModeDecidesTheBorrowedChordRule) {
  const ClassArray a = {CC::Tonic, CC::Borrowed};
  const std::vector<DivisionRegion> minor = partition_of({{Mode::Minor, a}});
  ASSERT_EQ(minor.size(), 1u);
  EXPECT_EQ(minor[0].candidate, 0u);
  EXPECT_EQ(minor[0].total, -10.0);
  const std::vector<DivisionRegion> major = partition_of({{Mode::Major, a}});
  ASSERT_EQ(major.size(), 2u);
  EXPECT_EQ(major[0].candidate, 0u);
  EXPECT_EQ(major[1].first, 1u);
  EXPECT_EQ(major[1].candidate, std::nullopt);
  EXPECT_EQ(major[1].total, -10.0 + 1000.0 + 1'000'000'000.0);
}

}  // namespace
}  // namespace sorvo::keys
