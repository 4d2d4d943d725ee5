#include "keys/merges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_test_helpers.h"
#include "support/element_trees.h"
#include "keys/classification.h"
#include "support/failure_message.h"

namespace sorvo::keys {
namespace {

using sorvo::testing::failure_message;
using testing::chord;
using testing::chords;
using testing::describe;
using testing::key;
using testing::region;

TEST(Merges, KeyRelations) {
  struct Case {
    std::string_view key, home, relative;
  };
  const Case cases[] = {
      {"Dm", "C", "IIm"}, {"F", "C", "IV"},  {"Fm", "C", "IVm"},
      {"C", "F", "V"},    {"Gb", "C", "bV"}, {"F#m", "Am", "VIm"},
  };
  for (const Case& c : cases) {
    const RelativeKey r = relative_key(key(c.key), key(c.home));
    EXPECT_EQ(r.degree.to_string() + (r.is_minor ? "m" : ""), c.relative) << c.key << " in " << c.home;
  }
  const auto same = [](std::string_view a, bool a_minor, std::string_view b, bool b_minor) {
    return same_relative_key({Roman::of_string(a), a_minor}, {Roman::of_string(b), b_minor});
  };
  EXPECT_TRUE(same("#IV", false, "bV", false));
  EXPECT_TRUE(same("bIV", true, "III", true));
  EXPECT_FALSE(same("IV", false, "IV", true));
  EXPECT_FALSE(same("IV", false, "bV", false));
  EXPECT_EQ(failure_message([] { relative_key(key("Fb"), key("G#m")); }),
            "Fb - G# results in invalid interval");
}

TEST(Merges, Durations) {
  const AnalysisElement two_five = sorvo::testing::two_five(chord("Dm7", 0, 2), chord("G7", 2, 1));
  const AnalysisElement passing = sorvo::testing::passing_chord(chord("Db7", 0, 1), chord("C", 1, 4));
  EXPECT_EQ(weighted_duration(chord("C", 0, 3)), Rational(3));
  // A turnaround counts with the mean of its members.
  EXPECT_EQ(weighted_duration(sorvo::testing::turnaround(chords({"CMaj7", "Am7", "Dm7", "G7"}, 2))),
            Rational(2));
  EXPECT_EQ(weighted_duration(two_five), Rational(3));
  EXPECT_EQ(weighted_duration(passing), Rational(5));
  EXPECT_EQ(weighted_duration(sorvo::testing::dominant_chain({two_five, passing})), Rational(8));
  EXPECT_EQ(weighted_duration(sorvo::testing::two_five(chord("Dm7", 0, 2), passing)), Rational(7));
}

TEST(Merges, BriefTonics) {
  auto brief = [](const std::vector<AnalysisElement>& elements, std::string_view key_name) {
    return tonic_is_brief(elements, classify_all(elements, key(key_name)));
  };
  EXPECT_TRUE(brief(chords({"Em7", "A7", "Dm7"}), "Dm"));   // 4 of 12 beats
  EXPECT_FALSE(brief(chords({"Dm7", "A7", "Dm7"}), "Dm"));  // 8 of 12
  EXPECT_FALSE(brief(chords({"A7", "Dm7"}), "Dm"));         // exactly half
  EXPECT_FALSE(brief({}, "C"));
  // A turnaround counts with its first chord's class and its mean duration:
  // 2 tonic beats of 5 here, where its full 8 beats would be more than half.
  const AnalysisElement turnaround = sorvo::testing::turnaround(chords({"CMaj7", "Am7", "Dm7", "G7"}, 2));
  EXPECT_TRUE(brief(std::vector{turnaround, chord("F", 8, 3)}, "C"));
}

TEST(Merges, ExcursionsFoldBackIntoTheSurroundingKey) {
  struct Case {
    std::vector<KeyRegion> regions;
    std::vector<std::string> merged;
  };
  const Case cases[] = {
      // Chained: after the first merge the window is tested again in place.
      {{region("C", {"CMaj7"}), region("Dm", {"Em7", "A7", "Dm7"}), region("C", {"G7", "CMaj7"}),
        region("Am", {"Bm7b5", "E7", "Am7"}), region("C", {"G7", "CMaj7"})},
       {"C: CMaj7 Em7 A7 Dm7 G7 CMaj7 Bm7b5 E7 Am7 G7 CMaj7"}},
      // The outer keys must be the same.
      {{region("C", {"CMaj7"}), region("Dm", {"Em7", "A7", "Dm7"}), region("Am", {"Am7"})},
       {"C: CMaj7", "Dm: Em7 A7 Dm7", "Am: Am7"}},
      // A plain V7-I pair is weak enough.
      {{region("C", {"CMaj7"}), region("Dm", {"A7", "Dm7"}), region("C", {"CMaj7"})},
       {"C: CMaj7 A7 Dm7 CMaj7"}},
      // A lone tonic chord is not, for an excursion.
      {{region("C", {"CMaj7"}), region("Am", {"Am7"}), region("C", {"CMaj7"})},
       {"C: CMaj7", "Am: Am7", "C: CMaj7"}},
      // The IV of the key merges, its minor IVm does not ...
      {{region("C", {"CMaj7"}), region("F", {"Gm7", "C7"}), region("C", {"CMaj7"})},
       {"C: CMaj7 Gm7 C7 CMaj7"}},
      {{region("C", {"CMaj7"}), region("Fm", {"Gm7", "C7"}), region("C", {"CMaj7"})},
       {"C: CMaj7", "Fm: Gm7 C7", "C: CMaj7"}},
      // ... and an enharmonic spelling still counts: bIVm is IIIm.
      {{region("C", {"CMaj7"}), region("Fbm", {"Em7", "A7"}), region("C", {"Dm7"})},
       {"C: CMaj7 Em7 A7 Dm7"}},
      {{region("C", {"CMaj7"}), region("Fb", {"Em7", "A7"}), region("C", {"Dm7"})},
       {"C: CMaj7", "Fb: Em7 A7", "C: Dm7"}},
      // The excursion must be classifiable in the outer key.
      {{region("C", {"CMaj7"}), region("Dm", {"Em7", "A7", "Csus"}), region("C", {"CMaj7"})},
       {"C: CMaj7", "Dm: Em7 A7 Csus", "C: CMaj7"}},
      // A plain V7-I pair only: a II-V group before the tonic is not one.
      {{region("C", {"CMaj7"}),
        {key("Dm"), {sorvo::testing::two_five(chord("Em7b5", 0, 2), chord("A7", 2, 2)), chord("Dm7", 4, 4)}},
        region("C", {"CMaj7"})},
       {"C: CMaj7", "Dm: A7 Dm7", "C: CMaj7"}},
      // Windows at the end are still tested; fewer regions than a window stay.
      {{region("G", {"G"}), region("C", {"CMaj7"}), region("Dm", {"Em7", "A7", "Dm7"}),
        region("C", {"CMaj7"})},
       {"G: G", "C: CMaj7 Em7 A7 Dm7 CMaj7"}},
      {{region("C", {"CMaj7"}), region("Dm", {"Em7", "A7", "Dm7"})}, {"C: CMaj7", "Dm: Em7 A7 Dm7"}},
      {{region("C", {"CMaj7"})}, {"C: CMaj7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.regions)[1 % c.regions.size()]);
    EXPECT_EQ(describe(merge_I_x_I(c.regions)), c.merged);
  }
}

TEST(Merges, FourthAndMinorFourth) {
  const std::vector<KeyRegion> plain{region("C", {"CMaj7"}), region("F", {"Gm7", "C7", "FMaj7"}),
                                     region("Fm", {"Fm6"}), region("C", {"CMaj7"})};
  EXPECT_EQ(describe(merge_I_IV_IVm_I(plain)), std::vector<std::string>{"C: CMaj7 Gm7 C7 FMaj7 Fm6 CMaj7"});
  const std::vector<KeyRegion> unchanged[] = {
      // The IVm must be a single minor chord ...
      {region("C", {"CMaj7"}), region("F", {"Gm7", "C7", "FMaj7"}), region("Fm", {"Fm6", "Fm7"}),
       region("C", {"CMaj7"})},
      // ... and the key must come back.
      {region("C", {"CMaj7"}), region("F", {"Gm7", "C7", "FMaj7"}), region("Fm", {"Fm6"}),
       region("Am", {"Am7"})},
  };
  for (const auto& regions : unchanged) EXPECT_EQ(describe(merge_I_IV_IVm_I(regions)), describe(regions));
}

TEST(Merges, PrefixesOnlyAtTheHead) {
  struct Case {
    std::vector<KeyRegion> regions;
    std::vector<std::string> merged;
  };
  const std::vector<KeyRegion> not_at_head{region("C", {"CMaj7"}), region("Dm", {"Em7", "A7", "Dm7"}),
                                           region("C", {"G7", "CMaj7"})};
  // Lead-ins: weak in their own key, or a plain V7-I, or a lone tonic chord.
  const Case lead_ins[] = {
      {{region("Dm", {"A7", "Dm7"}), region("C", {"G7", "CMaj7"})}, {"C: A7 Dm7 G7 CMaj7"}},
      {{region("Am", {"Am7"}), region("C", {"Dm7", "G7", "CMaj7"})}, {"C: Am7 Dm7 G7 CMaj7"}},
      {{region("Fm", {"Fm6"}), region("C", {"CMaj7"})}, {"C: Fm6 CMaj7"}},
      // Not a lone tonic chord: two chords, or a turnaround.
      {{region("Am", {"Am7", "Am6"}), region("C", {"CMaj7"})}, {"Am: Am7 Am6", "C: CMaj7"}},
      // Only the first two regions are looked at, and only once.
      {{region("Dm", {"Em7", "A7", "Dm7"}), region("C", {"G7", "CMaj7"}), region("Dm", {"Em7", "A7", "Dm7"}),
        region("C", {"G7", "CMaj7"})},
       {"C: Em7 A7 Dm7 G7 CMaj7", "Dm: Em7 A7 Dm7", "C: G7 CMaj7"}},
      {not_at_head, describe(not_at_head)},
      {{region("C", {"CMaj7"})}, {"C: CMaj7"}},
  };
  for (const Case& c : lead_ins) EXPECT_EQ(describe(merge_x_I_prefix(c.regions)), c.merged);

  // IV then IVm then the key, at the head only.
  const std::vector<KeyRegion> iv_ivm{region("F", {"Gm7", "C7", "FMaj7"}), region("Fm", {"Fm6"}),
                                      region("C", {"CMaj7"})};
  std::vector<KeyRegion> later = iv_ivm;
  later.insert(later.begin(), region("C", {"CMaj7"}));
  const std::vector<KeyRegion> two_element_ivm{region("F", {"Gm7", "C7", "FMaj7"}), region("Fm", {"Fm6", "Fm7"}),
                                               region("C", {"CMaj7"})};
  const Case fourths[] = {
      {iv_ivm, {"C: Gm7 C7 FMaj7 Fm6 CMaj7"}},
      {later, describe(later)},
      {two_element_ivm, describe(two_element_ivm)},
  };
  for (const Case& c : fourths) EXPECT_EQ(describe(merge_IV_IVm_I_prefix(c.regions)), c.merged);
}

TEST(Merges, LoneTurnaroundIsNoLeadIn) {
  // A plain Am7 would lead in (see above); a turnaround on it does not.
  const AnalysisElement turnaround = sorvo::testing::turnaround(chords({"Am7", "Dm7", "G7", "CMaj7"}, 2));
  const std::vector<KeyRegion> regions{{key("Am"), {turnaround}}, region("C", {"CMaj7"})};
  EXPECT_EQ(describe(merge_x_I_prefix(regions)), describe(regions));
}

TEST(Merges, AllFourRunPrefixMergesFirst) {
  const std::vector<KeyRegion> regions{
      region("F", {"Gm7", "C7", "FMaj7"}), region("Fm", {"Fm6"}), region("C", {"CMaj7"}),
      region("F", {"Gm7", "C7", "FMaj7"}), region("Fm", {"Fm6"}), region("C", {"CMaj7"})};
  EXPECT_EQ(describe(merge_IV_IVm_I_prefix(regions)),
            (std::vector<std::string>{"C: Gm7 C7 FMaj7 Fm6 CMaj7", "F: Gm7 C7 FMaj7", "Fm: Fm6", "C: CMaj7"}));
  EXPECT_EQ(describe(merge_regions(regions)),
            std::vector<std::string>{"C: Gm7 C7 FMaj7 Fm6 CMaj7 Gm7 C7 FMaj7 Fm6 CMaj7"});
  EXPECT_TRUE(merge_regions({}).empty());
}

TEST(Merges, UnspellableKeyRelationsEndTheRun) {
  const std::string message = "Fb - G# results in invalid interval";
  // The prefix merges relate the keys as soon as the list is long enough.
  EXPECT_EQ(failure_message([] { merge_x_I_prefix({region("Fb", {"Fb"}), region("G#m", {"G#m"})}); }), message);
  EXPECT_EQ(failure_message([] {
              merge_IV_IVm_I_prefix({region("Fb", {"Fb"}), region("C", {"C"}), region("G#m", {"G#m"})});
            }),
            message);
  EXPECT_EQ(failure_message([] { merge_regions({region("Fb", {"Fb"}), region("G#m", {"G#m"})}); }), message);
  // The scanning merges only once the outer keys are the same.
  EXPECT_EQ(failure_message([] {
              merge_I_x_I({region("G#m", {"G#m"}), region("Fb", {"Fb"}), region("G#m", {"G#m"})});
            }),
            message);
  EXPECT_EQ(describe(merge_I_x_I({region("G#m", {"G#m"}), region("Fb", {"Fb"}), region("C", {"C"})})),
            (std::vector<std::string>{"G#m: G#m", "Fb: Fb", "C: C"}));
}

}  // namespace
}  // namespace sorvo::keys
