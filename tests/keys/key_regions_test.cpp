/*
 * Tests how a chart's elements are divided into key regions. Each division is checked against the
 * reference quadratic tables: the same region boundaries, the same keys, the same element objects
 * and the same least total. Worked charts also fix the exact text of the result, including ties
 * and lone chords that fall back to a key on their root. The merges that follow the division are
 * checked too. Grouped worked charts and every example chart must be covered in order by their
 * regions.
 */
#include "keys/key_regions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_reader.h"
#include "key_test_helpers.h"
#include "keys/classification.h"
#include "keys/least_cost_partition.h"
#include "keys/merges.h"
#include "keys/partition.h"
#include "reference_partition.h"
#include "structure/grouping.h"
#include "support/element_trees.h"
#include "support/grouped_chords.h"

namespace sorvo::keys {
namespace {

using testing::CandidateKey;
using testing::chord;
using testing::chords;
using testing::describe;
using testing::partition_of;

// The elements classified in every candidate key, as the division reads them.
std::vector<CandidateKey> candidates_of(const std::vector<AnalysisElement>& elements) {
  // There is one entry per candidate key in tie order: its mode comes from is_minor and its class
  // array from classify_all over all elements.
  std::vector<CandidateKey> candidates;
  for (const Key& key : candidate_keys()) {
    candidates.push_back({key.is_minor ? Mode::Minor : Mode::Major, classify_all(elements, key)});
  }
  return candidates;
}

// The division the quadratic tables give, in keys and elements.
std::vector<KeyRegion> reference_division(const std::vector<AnalysisElement>& elements) {
  // The reference takes each candidate as an (is minor, class array) pair.
  std::vector<std::pair<bool, ClassArray>> candidates;
  for (const CandidateKey& c : candidates_of(elements)) candidates.emplace_back(c.mode == Mode::Minor, c.classes);
  const auto division = reference::best_division(candidates);
  std::vector<KeyRegion> regions;
  for (std::size_t r = 0; r < division.size(); ++r) {
    // Each division entry pairs the index of a region's first element with an optional candidate
    // index.
    const auto [first, candidate] = division[r];
    // A region runs up to the next region's first element, and the last region runs to the end of
    // the chart.
    const std::size_t end = r + 1 < division.size() ? division[r + 1].first : elements.size();
    // A region with no candidate gets the fallback key of its first element.
    regions.push_back({candidate ? candidate_keys()[*candidate] : fallback_key(elements[first]),
                       std::vector<AnalysisElement>(elements.begin() + first, elements.begin() + end)});
  }
  return regions;
}

// The least total the division reaches, by the tables and by the new method.
std::pair<double, double> totals(const std::vector<AnalysisElement>& elements) {
  const std::vector<CandidateKey> candidates = candidates_of(elements);
  std::vector<std::pair<bool, ClassArray>> pairs;
  for (const CandidateKey& c : candidates) pairs.emplace_back(c.mode == Mode::Minor, c.classes);
  // Both sides give running totals, so the last entry holds the least total for the whole chart.
  return {reference::best_divisions(pairs).back().total, partition_of(candidates).back().total};
}

// Same regions in the same keys, holding the same elements.
void expect_same_division(const std::vector<AnalysisElement>& elements) {
  const std::vector<KeyRegion> expected = reference_division(elements);
  const std::vector<KeyRegion> actual = divide_into_key_regions(elements);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t r = 0; r < actual.size(); ++r) {
    EXPECT_EQ(actual[r].key.name(), expected[r].key.name()) << "region " << r;
    ASSERT_EQ(actual[r].elements.size(), expected[r].elements.size()) << "region " << r;
    for (std::size_t e = 0; e < actual[r].elements.size(); ++e) {
      // Chord addresses are compared rather than names, so the regions must hold the very elements
      // that were passed in and not equal copies.
      EXPECT_EQ(&first_chord(actual[r].elements[e]), &first_chord(expected[r].elements[e])) << "region " << r;
    }
  }
  // totals reads the last entry of each result, which does not exist when there are no elements.
  if (!elements.empty()) {
    const auto [reference_total, total] = totals(elements);
    EXPECT_EQ(total, reference_total);
  }
}

TEST(KeyRegions, WorkedDivisions) {
  struct Case {
    std::vector<std::string_view> chart;
    std::vector<std::string> divided;
  };
  // Each case lists the chords and the expected regions as "key: chords".
  const Case cases[] = {
      {{"Dm7", "G7", "CMaj7"}, {"C: Dm7 G7 CMaj7"}},
      // Cut where each part holds a resolution.
      {{"Am7", "D7", "Gm7", "C7", "FMaj7"}, {"Gm: Am7 D7 Gm7", "F: C7 FMaj7"}},
      // C major and A minor cost the same: the earlier candidate wins.
      {{"CMaj7", "Am7"}, {"C: CMaj7 Am7"}},
  };
  for (const Case& c : cases) {
    const std::vector<AnalysisElement> elements = chords(c.chart);
    EXPECT_EQ(describe(divide_into_key_regions(elements)), c.divided);
    expect_same_division(elements);
  }
  // These are the new method's whole-chart totals. Fixing them catches a change in the costs that
  // both methods would share.
  EXPECT_EQ(totals(chords({"Dm7", "G7", "CMaj7"})).second, -1'000'017);
  EXPECT_EQ(totals(chords({"Am7", "D7", "Gm7", "C7", "FMaj7"})).second, -1'999'030);
}

TEST(KeyRegions, EqualTotalsKeepTheEarliestStartOfTheLastRegion) {
  using CC = ChordClass;
  // Tonic Tonic | Tonic and Tonic | Tonic Tonic cost the same in two keys:
  // the division whose last region starts first wins.
  const std::vector<CandidateKey> candidates = {
      {Mode::Minor, {CC::Tonic, CC::Tonic, CC::Unclassified}},
      {Mode::Minor, {CC::Unclassified, CC::Tonic, CC::Tonic}},
  };
  std::vector<std::pair<std::size_t, std::optional<std::size_t>>> division;
  for (const DivisionRegion& r : partition_of(candidates)) division.emplace_back(r.first, r.candidate);
  const decltype(division) expected = {{0, 0}, {1, 1}};
  EXPECT_EQ(division, expected);
  const std::vector<std::pair<bool, ClassArray>> pairs = {{true, candidates[0].classes},
                                                          {true, candidates[1].classes}};
  EXPECT_EQ(reference::best_division(pairs), expected);
}

TEST(KeyRegions, LoneChordsFallBackToTheirRoot) {
  struct Case {
    std::string_view chord, key;
    double cost;
  };
  // No candidate admits these chords, so each becomes its own region in a key on its root.
  // Minor-type chords (m7, m7b5) get a minor key, while Bdim7 gets a major one.
  const Case cases[] = {
      {"C7", "C", lone_element_cost},     {"Csus", "C", lone_element_cost},
      {"A#7", "A#", lone_element_cost},   {"Cb", "Cb", lone_element_cost},
      {"Dbm7", "Dbm", lone_element_cost}, {"Bbm7b5", "Bbm", lone_element_cost},
      {"Bdim7", "B", lone_element_cost},
      {"Dm7", "Dm", -10},  // a candidate admits it: Im7 of D minor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chord);
    const std::vector<AnalysisElement> elements{chord(c.chord)};
    EXPECT_EQ(describe(divide_into_key_regions(elements)),
              std::vector<std::string>{std::string(c.key) + ": " + std::string(c.chord)});
    // Both methods must charge the same lone cost, or -10 for the Tonic reading of Dm7.
    EXPECT_EQ(totals(elements), std::make_pair(c.cost, c.cost));
  }
}

TEST(KeyRegions, FallbackKeyOfAGroupIsItsLastChord) {
  // A group falls back by its last chord: G7 gives G, A7 gives A, and Dm7 gives Dm.
  EXPECT_EQ(fallback_key(sorvo::testing::turnaround(chords({"CMaj7", "Am7", "Dm7", "G7"}, 2))).name(), "G");
  EXPECT_EQ(fallback_key(sorvo::testing::two_five(chord("Em7b5", 0, 2), chord("A7", 2, 2))).name(), "A");
  EXPECT_EQ(fallback_key(sorvo::testing::passing_chord(chord("Ebm7"), chord("Dm7"))).name(), "Dm");
}

TEST(KeyRegions, NoElementsGiveNoRegions) {
  EXPECT_TRUE(divide_into_key_regions({}).empty());
  EXPECT_TRUE(find_key_regions({}).empty());
}

// Merging joins neighbouring regions after the division. The last case shows regions that stay
// apart, and find_key_regions must give the same result as dividing and then merging.
TEST(KeyRegions, DivisionThenMerges) {
  struct Case {
    std::vector<std::string_view> chart;
    std::vector<std::string> divided, merged;
  };
  const Case cases[] = {
      {{"CMaj7", "Gm7", "C7", "FMaj7", "Fm6", "CMaj7"},
       {"C: CMaj7", "F: Gm7 C7 FMaj7", "Fm: Fm6", "C: CMaj7"},
       {"C: CMaj7 Gm7 C7 FMaj7 Fm6 CMaj7"}},
      {{"CMaj7", "Em7", "A7", "Dm7", "G7", "CMaj7"},
       {"C: CMaj7", "Dm: Em7 A7 Dm7", "C: G7 CMaj7"},
       {"C: CMaj7 Em7 A7 Dm7 G7 CMaj7"}},
      {{"Em7", "A7", "Dm7", "G7", "CMaj7"}, {"Dm: Em7 A7 Dm7", "C: G7 CMaj7"}, {"C: Em7 A7 Dm7 G7 CMaj7"}},
      {{"Dm7", "A7", "Dm7", "G7", "CMaj7"}, {"Dm: Dm7 A7 Dm7", "C: G7 CMaj7"}, {"Dm: Dm7 A7 Dm7", "C: G7 CMaj7"}},
  };
  for (const Case& c : cases) {
    const std::vector<AnalysisElement> elements = chords(c.chart);
    const std::vector<KeyRegion> divided = divide_into_key_regions(elements);
    EXPECT_EQ(describe(divided), c.divided);
    EXPECT_EQ(describe(merge_regions(divided)), c.merged);
    EXPECT_EQ(describe(find_key_regions(elements)), c.merged);
  }
}

// Worked charts as grouped for the key stage, and their first region's key.
struct WorkedChart {
  // Each entry pairs a chord name with its length in beats, as grouped reads them.
  std::vector<ChordBeats> chords;
  std::string first_key;
};

const std::vector<WorkedChart>& worked_charts() {
  // The list is static, so it is built once and shared by the tests that loop over it.
  static const std::vector<WorkedChart> charts = {
      {{{"Dm7", 2}, {"G7", 2}, {"C", 4}, {"A7", 4}, {"Dm7", 2}, {"G7", 2}, {"Ebm7", 2}, {"Ab7", 2},
        {"DbMaj7", 4}, {"Gsus", 4}},
       "C"},
      // A blues, with dominant chains and a turnaround: its opening F7 leads to Bb.
      {{{"F7", 4}, {"Bb7", 4}, {"F7", 8}, {"Bb7", 8}, {"F7", 4}, {"D7", 4}, {"Gm7", 4}, {"C7", 4},
        {"F7", 2}, {"D7", 2}, {"Gm7", 2}, {"C7", 2}},
       "Bb"},
      // Minor, a passing chord, and chords that no key reads.
      {{{"Em7b5", 2}, {"A7", 2}, {"Dm6", 4}, {"Ebm7", 2}, {"Ab7", 2}, {"Dm7", 4}, {"Csus", 4},
        {"F#7", 4}, {"BMaj7", 4}, {"C#m6", 4}},
       "Dm"},
  };
  return charts;
}

TEST(KeyRegions, RegionsCoverTheGroupedChartInOrder) {
  for (const WorkedChart& chart : worked_charts()) {
    // grouped turns the chords into analysis elements, forming groups such as two-fives and chains
    // before the key stage sees them.
    const std::vector<AnalysisElement> elements = sorvo::testing::grouped(chart.chords);
    const std::vector<KeyRegion> regions = find_key_regions(elements);
    std::vector<AnalysisElement> joined;
    for (const KeyRegion& r : regions) {
      EXPECT_FALSE(r.elements.empty());
      joined.insert(joined.end(), r.elements.begin(), r.elements.end());
    }
    ASSERT_EQ(joined.size(), elements.size());
    for (std::size_t x = 0; x < elements.size(); ++x) {
      // The regions must hold the grouped elements themselves, in the same order, with none
      // dropped or repeated.
      EXPECT_EQ(&first_chord(joined[x]), &first_chord(elements[x])) << x;  // the same elements, shared
    }
    ASSERT_FALSE(regions.empty());
    EXPECT_EQ(regions.front().key.name(), chart.first_key);
  }
}

TEST(KeyRegions, SameDivisionAsTheTablesOnWorkedCharts) {
  for (const WorkedChart& chart : worked_charts()) {
    // The first chord's name tells a failing chart apart from the others.
    SCOPED_TRACE(chart.chords.front().first);
    expect_same_division(sorvo::testing::grouped(chart.chords));
  }
}

TEST(KeyRegions, SameDivisionAsTheTablesOnTheExampleCharts) {
  std::size_t count = 0;
  // SORVO_SOURCE_DIR comes from the build. std::filesystem::directory_iterator throws if the
  // directory cannot be opened, and only ".vrel" files are read.
  for (const auto& entry : std::filesystem::directory_iterator(SORVO_SOURCE_DIR "/examples")) {
    if (entry.path().extension() != ".vrel") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const Chart chart = chart_reader::read(entry.path().string());
    expect_same_division(sorvo::testing::grouped(chart.bars.chords()));
    ++count;
  }
  // A count of zero would mean no chart was checked, and the loop would otherwise pass without
  // testing anything.
  EXPECT_GT(count, 0u);  // the examples were found
}

}  // namespace
}  // namespace sorvo::keys
