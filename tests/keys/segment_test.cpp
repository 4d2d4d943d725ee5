/*
 * Tests the key segmentation of a chart. Each chord is classified against a candidate key, and
 * each class gets a cost. Costs are summed into tables over stretches, addressed by start and
 * length. Per stretch, the best major or minor key is chosen; optpart then picks the cheapest cut
 * of every prefix, and buildpart turns those choices into keyed segments. Postprocess folds short
 * excursions back into the surrounding key. The helpers lay plain chords end to end and print
 * segments as "key: chords" lines, so results can be compared as text.
 */
#include "keys/segment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "../theory/failure_message.h"

namespace sorvo::segment {
namespace {

using sorvo::testing::failure_message;

// Cost of an unusable stretch. Unclassified costs this, so any stretch that holds such a chord is
// ruled out.
constexpr double inf = std::numeric_limits<double>::infinity();

using CC = ChordClass;

// A lone chord element at onset t lasting d beats. The defaults put every chord of the
// classification tests at beat 0 with 4 beats.
AnalysisElement chord(std::string_view name, Rational t = 0, Rational d = 4) {
  return AnalysisElement(AnalysisElement::Chord{TimedChord{t, d, SimplifiedChord::of_symbol(name)}});
}

// Plain chord elements, one after another, each `beats` long.
std::vector<AnalysisElement> chords(const std::vector<std::string_view>& names, std::int64_t beats = 4) {
  // Onsets advance by `beats`, so three names at 4 beats start at 0, 4 and 8.
  std::vector<AnalysisElement> elements;
  Rational t = 0;
  for (std::string_view name : names) {
    elements.push_back(chord(name, t, beats));
    t += beats;
  }
  return elements;
}

// Builds a segment with a key given by hand, without partition, so the merges can be fed chosen
// input.
Segment seg(std::string key, const std::vector<std::string_view>& names) {
  return {std::move(key), chords(names)};
}

// "C: CMaj7 Dm7" per segment of plain chords.
std::vector<std::string> describe(const std::vector<Segment>& segments) {
  std::vector<std::string> lines;
  for (const Segment& s : segments) {
    std::string line = s.key + ":";
    for (const AnalysisElement& e : s.elements) {
      line += ' ';
      // Only plain chord elements can be printed this way. The key is printed as its stored text,
      // so "Fbm" and "Em" print differently.
      line += structana::ae_c(e).original().to_string();
    }
    lines.push_back(line);
  }
  return lines;
}

// Runs the steps in the order each one needs: major and minor cost maps, the best key per stretch
// from both maps, the best choice per prefix, then segments. Postprocess is not applied here.
std::vector<Segment> partition(const std::vector<AnalysisElement>& arr) {
  const auto cm = gen_cm(arr);
  const auto mcm = m_gen_cm(arr);
  const auto d = gen_d(cm, mcm, arr);
  const auto p = optpart(d, arr.size());
  return buildpart(p, arr, arr.size());
}

// Splits a key name such as "Am" into tonic "A" and minor flag true, then builds a KeyName from
// them.
KeyName key(std::string_view name) {
  const auto [tonic, is_minor] = key_and_is_minor(name);
  return KeyName(Note::of_string(tonic), is_minor);
}

// ---------------------------------------------------------------------------
// Classification

TEST(Classification, ChordsAgainstSixKeys) {
  // Three chords against six keys. The roman numeral is checked too, since the class follows from
  // the degree relative to the tonic: G7 in F is II7, a SecondaryDominant.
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
    const std::vector<AnalysisElement> e{chord(c.chord)};
    // Romanizing uses the bare tonic, so the numeral is the same in C and Cm. Only the class tests
    // differ between major and minor.
    const std::string tonic = key_and_is_minor(c.key).first;
    EXPECT_EQ(ae_romanize(e[0], Note::of_string(tonic)).to_string(), c.roman);
    EXPECT_EQ(aea_classify_by_key_major_minor(e, c.key), ClassArray{c.expected});
  }
}

// Each chord here passes more than one class test; the expected class is the one whose test comes
// first.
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
    EXPECT_EQ(aea_classify_by_key_major_minor(std::vector<AnalysisElement>{chord(c.chord)}, c.key),
              ClassArray{c.expected});
  }
}

// A TwoFive romanizes as its dominant, V7 from G7. The turnaround romanizes as its first chord,
// IMaj from CMaj7, and each group is classified by that numeral.
TEST(Classification, GroupsAreClassifiedByARepresentativeChord) {
  const AnalysisElement twofive = AnalysisElement::TwoFive{chord("Dm7", 0, 2), chord("G7", 2, 2)};
  const std::vector<AnalysisElement> tc = chords({"CMaj7", "Am7", "Dm7", "G7"}, 2);
  const AnalysisElement turnaround = AnalysisElement::Turnaround{tc};
  const Note c = Note::of_string("C");
  EXPECT_EQ(ae_romanize(twofive, c).to_string(), "V7");
  EXPECT_EQ(ae_romanize(turnaround, c).to_string(), "IMaj");
  EXPECT_EQ(aea_classify_by_key_major_minor(std::vector<AnalysisElement>{twofive, turnaround}, "C"),
            (ClassArray{CC::Dominant, CC::Tonic}));
}

// Romanizing throws on a chord kind or interval it cannot name, while ae_classify on the same
// chord returns Unclassified instead of failing.
TEST(Classification, RomanizeFailsWhereClassifyGivesUnclassified) {
  const Note c = Note::of_string("C");
  EXPECT_EQ(failure_message([&] { ae_romanize(chord("Csus"), c); }), "Invalid kind: ??");
  EXPECT_EQ(failure_message([&] { ae_romanize(chord("Fb7"), Note::of_string("G#")); }),
            "Fb - G# results in invalid interval");
  EXPECT_EQ(ae_classify(c, major_class_tests(), chord("Csus")), CC::Unclassified);
}

// key_and_is_minor strips a trailing "m" ("Ebm" gives "Eb", true). An empty chart is analyzable in
// any key. Dm7 G7 CMaj7 is not analyzable in F, where CMaj7 is VMaj and Unclassified. An unknown
// note name throws.
TEST(Classification, KeyNamesAndAnalyzable) {
  EXPECT_EQ(key_and_is_minor("Am"), std::make_pair(std::string("A"), true));
  EXPECT_EQ(key_and_is_minor("Ebm"), std::make_pair(std::string("Eb"), true));
  EXPECT_EQ(key_and_is_minor("Gb"), std::make_pair(std::string("Gb"), false));
  EXPECT_TRUE(analyzable({}, "C"));
  EXPECT_TRUE(analyzable(chords({"Dm7", "G7", "CMaj7"}), "C"));
  EXPECT_FALSE(analyzable(chords({"Dm7", "G7", "CMaj7"}), "F"));
  EXPECT_EQ(failure_message([] { analyzable(chords({"C"}), "H"); }), "Invalid note: H");
}

// Lower is better: Tonic pulls a stretch down most, Diminished and Borrowed add nothing, and
// Unclassified is infinite.
TEST(Classification, Costs) {
  const std::pair<ChordClass, double> table[] = {
      {CC::Tonic, -10.0},           {CC::Diatonic, -4.0},          {CC::Dominant, -3.0},
      {CC::SecondaryDominant, -2.0}, {CC::SubstituteDominant, -1.0}, {CC::Diminished, 0.0},
      {CC::Borrowed, 0.0},          {CC::Unclassified, inf},
  };
  for (const auto& [c, expected] : table) EXPECT_EQ(cost(c), expected);
}

// ---------------------------------------------------------------------------
// Cost tables

TEST(CostTables, DominantResolvingToTonicInC) {
  // Diatonic, Dominant, Tonic, as Dm7 G7 CMaj7 in C. k sums the costs: 0..2 is -4 - 3 - 10 = -17.
  // rpd counts the dominant-to-tonic resolutions. Where c is finite it equals k minus 1'000'000
  // per resolution, so 0..2 gives -1'000'017 and 2..2, with none, gives -10. Every stretch that
  // stops before the tonic at index 2 has c = inf.
  const ClassArray a{CC::Diatonic, CC::Dominant, CC::Tonic};
  struct Cell {
    std::size_t i, j;
    double k;
    bool r, u, dia;
    int rpd;
    double c;
  };
  const Cell cells[] = {
      {0, 0, -4, false, true, true, 0, inf},   {0, 1, -7, false, true, true, 0, inf},
      {0, 2, -17, true, true, true, 1, -1'000'017}, {1, 1, -3, false, true, false, 0, inf},
      {1, 2, -13, true, true, true, 1, -1'000'013}, {2, 2, -10, true, true, true, 0, -10},
  };
  // All these tables are built from the class array alone; no key is involved.
  const auto k = gen_k(a), c = gen_c(a);
  const auto r = gen_r(a), u = gen_u(a), dia = gen_dia(a), m = gen_m(a);
  const auto rpd = gen_rpd(a);
  for (const Cell& x : cells) {
    SCOPED_TRACE(std::to_string(x.i) + ".." + std::to_string(x.j));
    // The tables are indexed by start and length, not by end, so the end index is turned into a
    // length.
    const std::size_t l = x.j - x.i;
    EXPECT_EQ(k.at(x.i, l), x.k);
    EXPECT_EQ(r.at(x.i, l), x.r);
    EXPECT_EQ(u.at(x.i, l), x.u);
    EXPECT_EQ(dia.at(x.i, l), x.dia);
    EXPECT_EQ(m.at(x.i, l), x.dia);  // nothing is borrowed
    EXPECT_EQ(rpd.at(x.i, l), x.rpd);
    EXPECT_EQ(c.at(x.i, l), x.c);
  }
}

// Twelve major keys in one map and twelve minor keys in the other. Both are looked up by tonic
// text alone, so D minor is "D" in the minor map.
TEST(CostTables, MapsHoldEveryCandidateKey) {
  const std::vector<AnalysisElement> arr = chords({"Dm7", "G7", "CMaj7"});
  const CostMap cm = gen_cm(arr), mcm = m_gen_cm(arr);
  ASSERT_EQ(cm.size(), 12u);
  ASSERT_EQ(mcm.size(), 12u);
  for (std::string_view t : major_keys) EXPECT_EQ(cm.count(t), 1u) << t;
  for (std::string_view t : minor_keys) EXPECT_EQ(mcm.count(t), 1u) << t;
  const auto& c = cm.find("C")->second;
  // The same stretch as the class-array cell 0..2 above, now found through the C major table.
  EXPECT_EQ(c.at(0, 2), -1'000'017);
  EXPECT_EQ(c.at(1, 0), inf);
  const auto& g = cm.find("G")->second;  // no Tonic anywhere
  // G major has no Tonic in Dm7 G7 CMaj7, so every stretch in its table is infinite.
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t l = 0; i + l < 3; ++l) EXPECT_EQ(g.at(i, l), inf);
  }
  EXPECT_EQ(mcm.find("D")->second.at(0, 0), -10);  // Dm7 is Im7 of D minor
  // An empty chart still yields an entry per key, each with an empty table.
  for (const auto& [tonic, table] : gen_cm({})) EXPECT_EQ(table.size(), 0u) << tonic;
}

// Tonic, Borrowed, Tonic. In the major table the whole stretch costs -10 + 0 - 10 = -20, while any
// stretch that starts or ends on the borrowed chord is infinite.
TEST(CostTables, BorrowedChordBetweenTonics) {
  const ClassArray a{CC::Tonic, CC::Borrowed, CC::Tonic};
  EXPECT_EQ(gen_mi(a), (std::vector<std::ptrdiff_t>{-1, 0, 1}));
  const auto c = gen_c(a);
  EXPECT_EQ(c.at(0, 0), -10);
  EXPECT_EQ(c.at(0, 1), inf);  // ends borrowed
  EXPECT_EQ(c.at(0, 2), -20);
  EXPECT_EQ(c.at(1, 0), inf);  // starts borrowed
  EXPECT_EQ(c.at(1, 1), inf);
  EXPECT_EQ(c.at(2, 0), -10);
  // A minor key has no borrowed-chord rule.
  EXPECT_EQ(m_gen_c(a).at(0, 1), -10);
  EXPECT_EQ(m_gen_c(a).at(1, 1), -10);
}

// With Dominant, Tonic, Dominant, Tonic, stretch 0..3 holds two resolutions. Stretch 0..2 ends on
// a dominant, so only one counts. Stretch 1..2 is Tonic then Dominant, with none. The whole costs
// -3 - 10 - 3 - 10 = -26, less 2'000'000 for two resolutions.
TEST(CostTables, ResolutionsAndUnclassifiedElements) {
  const ClassArray a{CC::Dominant, CC::Tonic, CC::Dominant, CC::Tonic};
  const auto rpd = gen_rpd(a);
  EXPECT_EQ(rpd.at(0, 3), 2);
  EXPECT_EQ(rpd.at(0, 2), 1);  // ends on the second dominant
  EXPECT_EQ(rpd.at(1, 1), 0);
  EXPECT_EQ(rpd.at(1, 2), 1);
  EXPECT_EQ(gen_c(a).at(0, 3), -26 - 2'000'000);
  const ClassArray b{CC::Tonic, CC::Unclassified, CC::Tonic};
  // One Unclassified element makes the sum infinite in both modes. The lone tonic at index 2 stays
  // at -10 because it lies outside that element.
  EXPECT_EQ(gen_k(b).at(0, 2), inf);
  EXPECT_EQ(gen_c(b).at(0, 2), inf);
  EXPECT_EQ(m_gen_c(b).at(0, 2), inf);
  EXPECT_EQ(m_gen_c(b).at(2, 0), -10);
}

// The borrowed-chord rule in words, to check the recurrence against.
bool borrowed_rule(const ClassArray& a, std::size_t i, std::size_t j) {
  if (a[i] == CC::Borrowed || a[j] == CC::Borrowed) return false;
  bool run_has_dia = false;
  for (std::size_t x = i; x <= j; ++x) {
    if (a[x] == CC::Borrowed) {
      if (x > i && a[x - 1] != CC::Borrowed && !run_has_dia) return false;
      run_has_dia = false;
    } else if (a[x] == CC::Tonic || a[x] == CC::Diatonic) {
      run_has_dia = true;
    }
  }
  return run_has_dia;
}

TEST(CostTables, BorrowedRuleOnEverySequenceOfUpToSixClasses) {
  // Every sequence of these four classes, of length 1 to 6, is checked. That is 4^n sequences per
  // length, 4096 at length 6, and gen_m is compared with borrowed_rule for every stretch of each.
  const ClassArray alphabet{CC::Tonic, CC::Diatonic, CC::SecondaryDominant, CC::Borrowed};
  for (std::size_t n = 1; n <= 6; ++n) {
    std::size_t count = 1;
    for (std::size_t x = 0; x < n; ++x) count *= alphabet.size();
    for (std::size_t code = 0; code < count; ++code) {
      ClassArray a;
      // The code is read as base-4 digits, lowest first. With n = 2, code 6 gives digits 2 and 1:
      // SecondaryDominant, then Diatonic.
      for (std::size_t x = 0, rest = code; x < n; ++x, rest /= alphabet.size()) {
        a.push_back(alphabet[rest % alphabet.size()]);
      }
      const auto m = gen_m(a);
      for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i; j < n; ++j) {
          ASSERT_EQ(m.at(i, j - i), borrowed_rule(a, i, j)) << "n " << n << " code " << code
                                                           << " stretch " << i << ".." << j;
        }
      }
    }
  }
  // Tonic, Borrowed, SecondaryDominant, Borrowed, Tonic: the middle run has no diatonic chord.
  EXPECT_EQ(gen_c({CC::Tonic, CC::Borrowed, CC::SecondaryDominant, CC::Borrowed, CC::Tonic})
                .at(0, 4),
            inf);
}

// ---------------------------------------------------------------------------
// Optimal partition

struct BestCell {
  // Expected best cost and key text for the stretch from i to j inclusive.
  std::size_t i, j;
  double cost;
  std::string_view key;
};

void expect_best_keys(const BestKeyTable& d, std::initializer_list<BestCell> cells) {
  for (const BestCell& x : cells) {
    SCOPED_TRACE(std::to_string(x.i) + ".." + std::to_string(x.j));
    EXPECT_EQ(d.at(x.i, x.j - x.i).cost, x.cost);
    EXPECT_EQ(d.at(x.i, x.j - x.i).key.to_string(), x.key);
  }
}

// One total per prefix, the cheapest cut of the elements up to and including that index.
std::vector<double> totals(const ChoiceTable& p) {
  std::vector<double> result;
  for (const Choice& c : p) result.push_back(c.total);
  return result;
}

// 0..0 is Dm7 as Im7 of D minor (-10). 0..1 adds G7 as IV7 there, a SecondaryDominant (-2), giving
// -12. G7 alone has no key with a finite cost and falls back to G at 1'000'000'000. The whole
// stretch in C, with its resolution, is cheapest, so the chart stays one segment starting at 0.
TEST(Partition, TwoFiveOneIsOneRegion) {
  const std::vector<AnalysisElement> arr = chords({"Dm7", "G7", "CMaj7"});
  const auto d = gen_d(gen_cm(arr), m_gen_cm(arr), arr);
  expect_best_keys(d, {{0, 0, -10, "Dm"},
                       {0, 1, -12, "Dm"},
                       {0, 2, -1'000'017, "C"},
                       {1, 1, 1'000'000'000, "G"},
                       {1, 2, -1'000'013, "C"},
                       {2, 2, -10, "C"}});
  const ChoiceTable p = optpart(d, 3);
  EXPECT_EQ(totals(p), (std::vector<double>{-10, -12, -1'000'017}));
  EXPECT_EQ(p[2].start, 0u);
  EXPECT_EQ(p[2].key.to_string(), "C");
  EXPECT_EQ(describe(buildpart(p, arr, 3)), std::vector<std::string>{"C: Dm7 G7 CMaj7"});
}

// The last total is -1'000'017 + -1'000'013 + 1000 = -1'999'030: each cut adds 1000, as the
// single-segment prefix totals show by equalling their d cost. Two resolutions in two parts beat
// the whole stretch in F, which has one resolution at -1'000'023.
TEST(Partition, CutsWhereEachPartHoldsAResolution) {
  const std::vector<AnalysisElement> arr = chords({"Am7", "D7", "Gm7", "C7", "FMaj7"});
  const auto d = gen_d(gen_cm(arr), m_gen_cm(arr), arr);
  expect_best_keys(d, {{0, 2, -1'000'017, "Gm"},
                       {3, 4, -1'000'013, "F"},
                       {0, 4, -1'000'023, "F"},
                       {1, 1, 1'000'000'000, "D"},
                       {3, 3, 1'000'000'000, "C"}});
  const ChoiceTable p = optpart(d, 5);
  EXPECT_EQ(totals(p), (std::vector<double>{-10, -12, -1'000'017, -1'000'019, -1'999'030}));
  EXPECT_EQ(describe(buildpart(p, arr, 5)),
            (std::vector<std::string>{"Gm: Am7 D7 Gm7", "F: C7 FMaj7"}));
}

// CMaj7 Am7 costs -10 - 4 = -14 in both C major and A minor. The major key is the one kept.
TEST(Partition, TiesGoToMajorKeysFirst) {
  const std::vector<AnalysisElement> arr = chords({"CMaj7", "Am7"});
  const auto d = gen_d(gen_cm(arr), m_gen_cm(arr), arr);
  expect_best_keys(d, {{0, 1, -14, "C"}});
  EXPECT_EQ(gen_cm(arr).find("C")->second.at(0, 1), m_gen_cm(arr).find("A")->second.at(0, 1));
  EXPECT_EQ(describe(partition(arr)), std::vector<std::string>{"C: CMaj7 Am7"});
}

// A best-key table for three elements with the given costs; every stretch
// gets a key of its own so that the choice shows which stretch won.
BestKeyTable three_stretches(double d00, double d01, double d02, double d11, double d12,
                             double d22) {
  // Cells are stored start by start: three lengths from 0, two from 1, one from 2. row_start gives
  // each start's first cell, so stretch (1, length 1) reads d12 with key G. The third argument of
  // the lambda is not used.
  const KeyCost cells[] = {{d00, key("C")},  {d01, key("F")}, {d02, key("A")},
                           {d11, key("D")},  {d12, key("G")}, {d22, key("E")}};
  return BestKeyTable::tabulate(3, [&](std::size_t i, std::size_t l, const auto&) {
    const std::size_t row_start[] = {0, 3, 5};
    return cells[row_start[i] + l];
  });
}

TEST(Partition, EqualTotalsKeepTheEarliestStart) {
  // The chords only supply the printed symbols; the keys come from the table. In the first table
  // each cut adds 1000. The whole is 2000, 0..0 + 1..2 is 0 + 1000 + 1000, 0..1 + 2..2 is 1000 + 0
  // + 1000, and three singles are 0 + 0 + 0 + 2000.
  const std::vector<AnalysisElement> arr = chords({"C", "D", "E"});
  // Every division costs 2000: the whole stretch wins.
  EXPECT_EQ(describe(buildpart(optpart(three_stretches(0, 1000, 2000, 0, 1000, 0), 3), arr, 3)),
            std::vector<std::string>{"A: C D E"});
  // 1..2 and 2..2 tie as last segments: 1..2 starts earlier.
  EXPECT_EQ(describe(buildpart(optpart(three_stretches(0, 1000, 2001, 0, 1000, 0), 3), arr, 3)),
            (std::vector<std::string>{"C: C", "G: D E"}));
  // The last segment is 2..2; within the prefix, 0..1 ties with 0..0 + 1..1.
  EXPECT_EQ(describe(buildpart(optpart(three_stretches(0, 1000, 2001, 0, 1001, 0), 3), arr, 3)),
            (std::vector<std::string>{"F: C D", "E: E"}));
}

// A chord with no finite-cost key takes its root as written, at cost 1'000'000'000. Minor and
// half-diminished chords give a minor key (Dbm7 gives Dbm, Bbm7b5 gives Bbm). Bdim7 and Csus give
// major keys, and A# and Cb keep their spelling.
TEST(Partition, LoneChordsFallBackToTheirRoot) {
  struct Case {
    std::string_view chord, key;
    double cost;
  };
  const Case cases[] = {
      {"C7", "C", 1'000'000'000},   {"Csus", "C", 1'000'000'000},
      {"A#7", "A#", 1'000'000'000}, {"Cb", "Cb", 1'000'000'000},
      {"Dbm7", "Dbm", 1'000'000'000}, {"Bbm7b5", "Bbm", 1'000'000'000},
      {"Bdim7", "B", 1'000'000'000},
      {"Dm7", "Dm", -10},  // found by search: Im7 of D minor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chord);
    const std::vector<AnalysisElement> arr{chord(c.chord)};
    expect_best_keys(gen_d(gen_cm(arr), m_gen_cm(arr), arr), {{0, 0, c.cost, c.key}});
    EXPECT_EQ(describe(partition(arr)),
              std::vector<std::string>{std::string(c.key) + ": " + std::string(c.chord)});
  }
}

TEST(Partition, FallbackKeyOfAGroupIsItsLastChord) {
  const std::vector<AnalysisElement> tc = chords({"CMaj7", "Am7", "Dm7", "G7"}, 2);
  // The turnaround ends on G7, and the Em7b5 A7 pair ends on A7.
  EXPECT_EQ(singletonkey(AnalysisElement::Turnaround{tc}).to_string(), "G");
  EXPECT_EQ(singletonkey(AnalysisElement::TwoFive{chord("Em7b5", 0, 2), chord("A7", 2, 2)}).to_string(), "A");
}

TEST(Partition, EmptyChartGivesNoSegments) {
  EXPECT_TRUE(partition({}).empty());
  EXPECT_TRUE(postprocess({}).empty());
}

// structana groups the chart into elements first. The segments laid end to end give back exactly
// those elements in order, none dropped or repeated.
TEST(Partition, SegmentsCoverTheGroupedChartInOrder) {
  const std::vector<AnalysisElement> arr = structana::structana({{"Dm7", 2}, {"G7", 2}, {"C", 4}, {"A7", 4},
                                                    {"Dm7", 2}, {"G7", 2}, {"Ebm7", 2},
                                                    {"Ab7", 2}, {"DbMaj7", 4}, {"Gsus", 4}});
  const std::vector<Segment> segments = postprocess(partition(arr));
  std::vector<AnalysisElement> joined;
  for (const Segment& s : segments) {
    EXPECT_FALSE(s.key.empty());
    EXPECT_FALSE(s.elements.empty());
    joined.insert(joined.end(), s.elements.begin(), s.elements.end());
  }
  ASSERT_EQ(joined.size(), arr.size());
  for (std::size_t x = 0; x < arr.size(); ++x) {
    EXPECT_EQ(&joined[x].node(), &arr[x].node()) << x;  // the same elements, shared
  }
  ASSERT_FALSE(segments.empty());
  EXPECT_EQ(segments.front().key, "C");
}

// ---------------------------------------------------------------------------
// Post-processing

TEST(Merges, WorkedExamples) {
  // Each case shows the raw partition and then the merged result. The fourth stays split: Dm7 A7
  // Dm7 holds 8 of 12 tonic beats in D minor, so it is not weak enough to fold into C.
  struct Case {
    std::vector<std::string_view> chart;
    std::vector<std::string> partitioned, merged;
  };
  const Case cases[] = {
      {{"CMaj7", "Gm7", "C7", "FMaj7", "Fm6", "CMaj7"},
       {"C: CMaj7", "F: Gm7 C7 FMaj7", "Fm: Fm6", "C: CMaj7"},
       {"C: CMaj7 Gm7 C7 FMaj7 Fm6 CMaj7"}},
      {{"CMaj7", "Em7", "A7", "Dm7", "G7", "CMaj7"},
       {"C: CMaj7", "Dm: Em7 A7 Dm7", "C: G7 CMaj7"},
       {"C: CMaj7 Em7 A7 Dm7 G7 CMaj7"}},
      {{"Em7", "A7", "Dm7", "G7", "CMaj7"},
       {"Dm: Em7 A7 Dm7", "C: G7 CMaj7"},
       {"C: Em7 A7 Dm7 G7 CMaj7"}},
      {{"Dm7", "A7", "Dm7", "G7", "CMaj7"},
       {"Dm: Dm7 A7 Dm7", "C: G7 CMaj7"},
       {"Dm: Dm7 A7 Dm7", "C: G7 CMaj7"}},
  };
  for (const Case& c : cases) {
    const std::vector<Segment> segments = partition(chords(c.chart));
    EXPECT_EQ(describe(segments), c.partitioned);
    EXPECT_EQ(describe(postprocess(segments)), c.merged);
  }
}

TEST(Merges, KeyRelations) {
  // Each pair gives the first key's relation to the second: D minor is IIm of C, and F# minor is
  // VIm of A minor.
  const std::pair<std::pair<std::string_view, std::string_view>, std::string_view> relations[] = {
      {{"Dm", "C"}, "IIm"}, {{"F", "C"}, "IV"}, {{"Fm", "C"}, "IVm"},
      {{"C", "F"}, "V"},    {{"Gb", "C"}, "bV"}, {{"F#m", "Am"}, "VIm"},
  };
  for (const auto& [keys, relative] : relations) {
    EXPECT_EQ(roman_intvl_of_key(keys.first, keys.second), relative);
  }
  // Enharmonic spellings match, but the quality must agree, and IV and bV are different degrees.
  EXPECT_TRUE(key_equiv("#IV", "bV"));
  EXPECT_TRUE(key_equiv("bIVm", "IIIm"));
  EXPECT_FALSE(key_equiv("IV", "IVm"));
  EXPECT_FALSE(key_equiv("IV", "bV"));
  EXPECT_EQ(failure_message([] { roman_intvl_of_key("Fb", "G#m"); }),
            "Fb - G# results in invalid interval");
}

TEST(Merges, Durations) {
  // A plain chord is its own duration. A turnaround takes the mean of its members, (2 + 2 + 2 + 2)
  // / 4 = 2. Pairs add up, 2 + 1 = 3 and 1 + 4 = 5. A chain sums its members, 3 + 5 = 8. A TwoFive
  // holding a passing chord gives 2 + 5 = 7.
  const AnalysisElement c = chord("C", 0, 3);
  const std::vector<AnalysisElement> tc = chords({"CMaj7", "Am7", "Dm7", "G7"}, 2);
  const AnalysisElement twofive = AnalysisElement::TwoFive{chord("Dm7", 0, 2), chord("G7", 2, 1)};
  const AnalysisElement passthru = AnalysisElement::PassingChord{chord("Db7", 0, 1), chord("C", 1, 4)};
  EXPECT_EQ(ae_dur(c), Rational(3));
  EXPECT_EQ(ae_dur(AnalysisElement::Turnaround{tc}), Rational(2));  // the mean of its members
  EXPECT_EQ(ae_dur(twofive), Rational(3));
  EXPECT_EQ(ae_dur(passthru), Rational(5));
  EXPECT_EQ(ae_dur(AnalysisElement::DominantChain{{twofive, passthru}}), Rational(8));
  EXPECT_EQ(ae_dur(AnalysisElement::TwoFive{chord("Dm7", 0, 2), passthru}), Rational(7));
}

TEST(Merges, WeaklyEstablishedKeys) {
  // is_SRC holds only when the tonic's beats are strictly under half of the total. The empty chart
  // gives false.
  EXPECT_TRUE(is_SRC(chords({"Em7", "A7", "Dm7"}), "Dm"));   // 4 of 12 beats
  EXPECT_FALSE(is_SRC(chords({"Dm7", "A7", "Dm7"}), "Dm"));  // 8 of 12
  EXPECT_FALSE(is_SRC(chords({"A7", "Dm7"}), "Dm"));         // exactly half
  EXPECT_FALSE(is_SRC({}, "C"));
  // A turnaround counts with its first chord's class and its mean duration:
  // 2 tonic beats of 5 here, where its full 8 beats would be more than half.
  const std::vector<AnalysisElement> tc = chords({"CMaj7", "Am7", "Dm7", "G7"}, 2);
  EXPECT_TRUE(is_SRC(std::vector<AnalysisElement>{AnalysisElement::Turnaround{tc}, chord("F", 8, 3)}, "C"));

  // Only two plain chords, V7 then I, count as a simple V-I; a TwoFive group in place of the V
  // does not.
  EXPECT_TRUE(is_simple_V_I_chords(chords({"A7", "Dm7"}), "Dm"));
  EXPECT_FALSE(is_simple_V_I_chords(chords({"Dm7", "A7"}), "Dm"));
  EXPECT_FALSE(is_simple_V_I_chords(std::vector<AnalysisElement>{AnalysisElement::TwoFive{chord("Em7b5"), chord("A7")},
                                                    chord("Dm7")},
                                    "Dm"));
  EXPECT_TRUE(is_simple_I_chord(chords({"Am7"}), "Am"));
  EXPECT_FALSE(is_simple_I_chord(chords({"Am7", "Am6"}), "Am"));
  EXPECT_FALSE(is_simple_I_chord(std::vector<AnalysisElement>{AnalysisElement::Turnaround{tc}}, "C"));
  EXPECT_TRUE(simple_IVm(chords({"Fm6"})));
  EXPECT_FALSE(simple_IVm(chords({"Fm6", "Fm7"})));
}

TEST(Merges, ExcursionsFoldBackIntoTheSurroundingKey) {
  // merge_I_x_I scans windows of three segments. It folds the middle into the outer key when the
  // outer keys match as text, the middle is classifiable in that key, and the middle is weak, a
  // simple V-I, or stands as IV or its enharmonic equal. A lone tonic chord in the middle is not
  // enough.
  struct Case {
    std::vector<Segment> segments;
    std::vector<std::string> merged;
  };
  const Case cases[] = {
      // Chained: after the first merge the window is tested again in place.
      {{seg("C", {"CMaj7"}), seg("Dm", {"Em7", "A7", "Dm7"}), seg("C", {"G7", "CMaj7"}),
        seg("Am", {"Bm7b5", "E7", "Am7"}), seg("C", {"G7", "CMaj7"})},
       {"C: CMaj7 Em7 A7 Dm7 G7 CMaj7 Bm7b5 E7 Am7 G7 CMaj7"}},
      // The outer keys must be the same text.
      {{seg("C", {"CMaj7"}), seg("Dm", {"Em7", "A7", "Dm7"}), seg("Am", {"Am7"})},
       {"C: CMaj7", "Dm: Em7 A7 Dm7", "Am: Am7"}},
      // A plain V7-I pair is weak enough.
      {{seg("C", {"CMaj7"}), seg("Dm", {"A7", "Dm7"}), seg("C", {"CMaj7"})},
       {"C: CMaj7 A7 Dm7 CMaj7"}},
      // A lone tonic chord is not, for an excursion.
      {{seg("C", {"CMaj7"}), seg("Am", {"Am7"}), seg("C", {"CMaj7"})},
       {"C: CMaj7", "Am: Am7", "C: CMaj7"}},
      // The IV of the key merges, its minor IVm does not ...
      {{seg("C", {"CMaj7"}), seg("F", {"Gm7", "C7"}), seg("C", {"CMaj7"})},
       {"C: CMaj7 Gm7 C7 CMaj7"}},
      {{seg("C", {"CMaj7"}), seg("Fm", {"Gm7", "C7"}), seg("C", {"CMaj7"})},
       {"C: CMaj7", "Fm: Gm7 C7", "C: CMaj7"}},
      // ... and an enharmonic spelling still counts: bIVm is IIIm.
      {{seg("C", {"CMaj7"}), seg("Fbm", {"Em7", "A7"}), seg("C", {"Dm7"})},
       {"C: CMaj7 Em7 A7 Dm7"}},
      {{seg("C", {"CMaj7"}), seg("Fb", {"Em7", "A7"}), seg("C", {"Dm7"})},
       {"C: CMaj7", "Fb: Em7 A7", "C: Dm7"}},
      // The excursion must be classifiable in the outer key.
      {{seg("C", {"CMaj7"}), seg("Dm", {"Em7", "A7", "Csus"}), seg("C", {"CMaj7"})},
       {"C: CMaj7", "Dm: Em7 A7 Csus", "C: CMaj7"}},
      // Windows at the end are still tested; fewer segments than a window stay.
      {{seg("G", {"G"}), seg("C", {"CMaj7"}), seg("Dm", {"Em7", "A7", "Dm7"}),
        seg("C", {"CMaj7"})},
       {"G: G", "C: CMaj7 Em7 A7 Dm7 CMaj7"}},
      {{seg("C", {"CMaj7"}), seg("Dm", {"Em7", "A7", "Dm7"})}, {"C: CMaj7", "Dm: Em7 A7 Dm7"}},
      {{seg("C", {"CMaj7"})}, {"C: CMaj7"}},
  };
  for (const Case& c : cases) {
    // Each case is labelled with the first line of its input.
    SCOPED_TRACE(describe(c.segments).front());
    EXPECT_EQ(describe(merge_I_x_I(c.segments)), c.merged);
  }
}

TEST(Merges, FourthAndMinorFourth) {
  const std::vector<Segment> plain{seg("C", {"CMaj7"}), seg("F", {"Gm7", "C7", "FMaj7"}),
                                   seg("Fm", {"Fm6"}), seg("C", {"CMaj7"})};
  EXPECT_EQ(describe(merge_I_IV_IVm_I(plain)),
            std::vector<std::string>{"C: CMaj7 Gm7 C7 FMaj7 Fm6 CMaj7"});
  const std::vector<Segment> two_element_ivm{seg("C", {"CMaj7"}), seg("F", {"Gm7", "C7", "FMaj7"}),
                                             seg("Fm", {"Fm6", "Fm7"}), seg("C", {"CMaj7"})};
  EXPECT_EQ(describe(merge_I_IV_IVm_I(two_element_ivm)), describe(two_element_ivm));
  const std::vector<Segment> other_end{seg("C", {"CMaj7"}), seg("F", {"Gm7", "C7", "FMaj7"}),
                                       seg("Fm", {"Fm6"}), seg("Am", {"Am7"})};
  EXPECT_EQ(describe(merge_I_IV_IVm_I(other_end)), describe(other_end));
}

// The prefix merges look only at the first segments: a weak or simple lead-in, or a lone I, joins
// the key that follows it.
TEST(Merges, PrefixesOnlyAtTheHead) {
  // Lead-ins: weak in their own key, or a plain V7-I, or a lone tonic chord.
  EXPECT_EQ(describe(merge_x_I_prefix({seg("Dm", {"A7", "Dm7"}), seg("C", {"G7", "CMaj7"})})),
            std::vector<std::string>{"C: A7 Dm7 G7 CMaj7"});
  EXPECT_EQ(describe(merge_x_I_prefix({seg("Am", {"Am7"}), seg("C", {"Dm7", "G7", "CMaj7"})})),
            std::vector<std::string>{"C: Am7 Dm7 G7 CMaj7"});
  EXPECT_EQ(describe(merge_x_I_prefix({seg("Fm", {"Fm6"}), seg("C", {"CMaj7"})})),
            std::vector<std::string>{"C: Fm6 CMaj7"});
  // Only the first two segments are looked at, and only once.
  const std::vector<Segment> twice{seg("Dm", {"Em7", "A7", "Dm7"}), seg("C", {"G7", "CMaj7"}),
                                   seg("Dm", {"Em7", "A7", "Dm7"}), seg("C", {"G7", "CMaj7"})};
  EXPECT_EQ(describe(merge_x_I_prefix(twice)),
            (std::vector<std::string>{"C: Em7 A7 Dm7 G7 CMaj7", "Dm: Em7 A7 Dm7",
                                      "C: G7 CMaj7"}));
  const std::vector<Segment> not_at_head{seg("C", {"CMaj7"}), seg("Dm", {"Em7", "A7", "Dm7"}),
                                         seg("C", {"G7", "CMaj7"})};
  EXPECT_EQ(describe(merge_x_I_prefix(not_at_head)), describe(not_at_head));
  EXPECT_EQ(describe(merge_x_I_prefix({seg("C", {"CMaj7"})})),
            std::vector<std::string>{"C: CMaj7"});
  // IV then IVm then the key, at the head only.
  const std::vector<Segment> iv_ivm{seg("F", {"Gm7", "C7", "FMaj7"}), seg("Fm", {"Fm6"}),
                                    seg("C", {"CMaj7"})};
  EXPECT_EQ(describe(merge_IV_IVm_I_prefix(iv_ivm)),
            std::vector<std::string>{"C: Gm7 C7 FMaj7 Fm6 CMaj7"});
  std::vector<Segment> later = iv_ivm;
  later.insert(later.begin(), seg("C", {"CMaj7"}));
  EXPECT_EQ(describe(merge_IV_IVm_I_prefix(later)), describe(later));
  const std::vector<Segment> two_element_ivm{seg("F", {"Gm7", "C7", "FMaj7"}),
                                             seg("Fm", {"Fm6", "Fm7"}), seg("C", {"CMaj7"})};
  EXPECT_EQ(describe(merge_IV_IVm_I_prefix(two_element_ivm)), describe(two_element_ivm));
}

TEST(Merges, PostprocessRunsThePrefixMergesFirst) {
  const std::vector<Segment> segments{
      seg("F", {"Gm7", "C7", "FMaj7"}), seg("Fm", {"Fm6"}), seg("C", {"CMaj7"}),
      seg("F", {"Gm7", "C7", "FMaj7"}), seg("Fm", {"Fm6"}), seg("C", {"CMaj7"})};
  EXPECT_EQ(describe(merge_IV_IVm_I_prefix(segments)),
            (std::vector<std::string>{"C: Gm7 C7 FMaj7 Fm6 CMaj7", "F: Gm7 C7 FMaj7", "Fm: Fm6",
                                      "C: CMaj7"}));
  EXPECT_EQ(describe(postprocess(segments)),
            std::vector<std::string>{"C: Gm7 C7 FMaj7 Fm6 CMaj7 Gm7 C7 FMaj7 Fm6 CMaj7"});
}

// A key relation that cannot be spelled throws, and the failure passes out of the merges
// unchanged. The scanning merge compares key texts first, so with G#m, Fb, C it never relates Fb
// to G#m.
TEST(Merges, UnspellableKeyRelationsEscape) {
  const std::string message = "Fb - G# results in invalid interval";
  // The prefix merges relate the keys as soon as the list is long enough.
  EXPECT_EQ(failure_message([] { merge_x_I_prefix({seg("Fb", {"Fb"}), seg("G#m", {"G#m"})}); }),
            message);
  EXPECT_EQ(failure_message([] {
              merge_IV_IVm_I_prefix({seg("Fb", {"Fb"}), seg("C", {"C"}), seg("G#m", {"G#m"})});
            }),
            message);
  EXPECT_EQ(failure_message([] { postprocess({seg("Fb", {"Fb"}), seg("G#m", {"G#m"})}); }),
            message);
  // The scanning merges only after the outer keys are the same text.
  EXPECT_EQ(failure_message([] {
              merge_I_x_I({seg("G#m", {"G#m"}), seg("Fb", {"Fb"}), seg("G#m", {"G#m"})});
            }),
            message);
  EXPECT_EQ(describe(merge_I_x_I({seg("G#m", {"G#m"}), seg("Fb", {"Fb"}), seg("C", {"C"})})),
            (std::vector<std::string>{"G#m: G#m", "Fb: Fb", "C: C"}));
}

}  // namespace
}  // namespace sorvo::segment
