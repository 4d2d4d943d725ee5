/*
 * Checks that an Interval is read from and printed as an accidental followed by a degree from 1 to
 * 13, and that bad text or bad parts fail with an exact message. all_intervals builds all 65
 * spellings, 13 degrees times five alterations, in ascending order, and several tests walk that
 * whole list. Ordering and hashing go by spelling, while semi and equiv go by pitch folded into
 * one octave. Failures are checked through failure_message, which compares the full text of the
 * thrown Failure.
 */
#include "theory/interval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "support/failure_message.h"

namespace sorvo {
namespace {

using testing::failure_message;

// Throws Failure for text outside the grammar, so every test that calls it with bad text wraps the
// call in failure_message.
Interval interval(std::string_view text) { return Interval::of_string(text); }

// Every interval, degree by degree and from bb to ## within a degree.
std::vector<Interval> all_intervals() {
  std::vector<Interval> intervals;
  // i is the zero-based degree: 0 is "1" and 12 is "13".
  for (int i = 0; i <= 12; ++i) {
    for (int alt = -2; alt <= 2; ++alt) intervals.push_back(Interval::of_i_alt(i, alt));
  }
  return intervals;
}

TEST(Interval, ParsesAccidentalThenDegree) {
  struct Case {
    const char* text;
    int i, alt;
  };
  // i is the written degree minus one, so "b7" gives 6 and "10" gives 9.
  for (const Case& c : {Case{"b7", 6, -1}, Case{"#11", 10, 1}, Case{"13", 12, 0}, Case{"bb7", 6, -2},
                        Case{"bb13", 12, -2}, Case{"##1", 0, 2}, Case{"1", 0, 0}, Case{"10", 9, 0}}) {
    Interval parsed = interval(c.text);
    EXPECT_EQ(parsed.i(), c.i) << c.text;
    EXPECT_EQ(parsed.alt(), c.alt) << c.text;
  }
}

TEST(Interval, EveryIntervalPrintsAndParsesBack) {
  // Each of the 65 spellings must survive printing and parsing unchanged, so no two of them print
  // alike.
  for (Interval x : all_intervals()) EXPECT_EQ(interval(x.to_string()), x) << x.to_string();
  EXPECT_EQ(Interval::of_i_alt(10, 1).to_string(), "#11");
}

TEST(Interval, RejectsTextsOutsideTheGrammar) {
  for (const char* text : {"0", "14", "7b", "b07", "+5", "", "b", "##", "###3", "bbb3", "#b3", " 3", "3 ",
                           "99", "100", "-3", "B7", "x"}) {
    // The message repeats the rejected text exactly, so the empty text gives "Invalid interval: "
    // with nothing after it.
    EXPECT_EQ(failure_message([&] { interval(text); }), "Invalid interval: " + std::string(text));
  }
}

TEST(Interval, OfIAltChecksTheDegreeFirst) {
  EXPECT_EQ(failure_message([] { Interval::of_i_alt(13, 0); }), "Invalid i: 13");
  EXPECT_EQ(failure_message([] { Interval::of_i_alt(-1, 0); }), "Invalid i: -1");
  EXPECT_EQ(failure_message([] { Interval::of_i_alt(0, 3); }), "Invalid alt: 3");
  EXPECT_EQ(failure_message([] { Interval::of_i_alt(0, -3); }), "Invalid alt: -3");
  // With both parts out of range, only the degree is reported.
  EXPECT_EQ(failure_message([] { Interval::of_i_alt(13, 3); }), "Invalid i: 13");
}

TEST(Interval, OrdersByDegreeThenAlteration) {
  std::vector<Interval> intervals = all_intervals();
  // adjacent_find with greater_equal returns the first pair whose earlier item is not below the
  // later one; reaching end means the list rises strictly, so no two spellings compare equal. "#3"
  // stays below "bb4" because the degree decides before the alteration.
  EXPECT_TRUE(std::ranges::adjacent_find(intervals, std::greater_equal<>()) == intervals.end());
  EXPECT_LT(interval("#3"), interval("bb4"));
}

TEST(Interval, HashSeparatesEveryInterval) {
  std::set<std::size_t> hashes;
  for (Interval x : all_intervals()) hashes.insert(x.hash());
  // As many distinct hashes as spellings means none of the 65 collide.
  EXPECT_EQ(hashes.size(), all_intervals().size());
}

TEST(Interval, SemiFoldsIntoTheOctave) {
  struct Case {
    const char* text;
    int semi;
  };
  for (const Case& c : {Case{"1", 0}, Case{"b7", 10}, Case{"9", 2}, Case{"#11", 6}, Case{"13", 9},
                        Case{"8", 0}, Case{"b1", 11}, Case{"bb1", 10}, Case{"##7", 1}}) {
    // Compound degrees and alterations fold mod 12: "b1" is 0 - 1 = -1, giving 11, and "##7" is 11
    // + 2 = 13, giving 1.
    EXPECT_EQ(interval(c.text).semi(), c.semi) << c.text;
  }
}

TEST(Interval, EquivComparesSemitonesButEqualComparesSpelling) {
  struct Case {
    const char* a;
    const char* b;
    bool equiv;
  };
  for (const Case& c : {Case{"#5", "b6", true}, Case{"#4", "b5", true}, Case{"6", "bb7", true},
                        Case{"b9", "b2", true}, Case{"3", "4", false}, Case{"b5", "#11", true}}) {
    // "b5" and "#11" both come to 6 semitones, so they are equiv even though their degrees differ.
    EXPECT_EQ(interval(c.a).equiv(interval(c.b)), c.equiv) << c.a << " ~ " << c.b;
    EXPECT_NE(interval(c.a), interval(c.b)) << c.a << " = " << c.b;
  }
}

}  // namespace
}  // namespace sorvo
