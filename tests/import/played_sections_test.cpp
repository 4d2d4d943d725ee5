/*
 * Checks PlayedSections against bar sequences: each case feeds its bars to play() in order, then
 * compares the text of the resulting sections with an expected string. In the expected strings
 * each section reads "label:bars", separated by blanks, so "A:2 B:1" is two bars of A and then one
 * of B.
 */
#include "import/played_sections.h"

#include <gtest/gtest.h>

namespace sorvo::import {
namespace {

// A played bar: its section's label, whether the mark stands on it, and
// whether the tune keeps it.
struct PlayedBar {
  const char* label;
  bool marked;
  // Defaults to true, so a case writes the third value only for a bar that is left out.
  bool kept = true;
};

struct Case {
  // Printed with a failing comparison to tell which case broke.
  const char* what;
  std::vector<PlayedBar> bars;
  const char* expected;
};

class PlayedSectionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlayedSectionsTest, FollowsTheBarsAsPlayed) {
  PlayedSections sections;
  // Order matters, since a mark on a dropped bar carries over to the next kept bar.
  for (const PlayedBar& bar : GetParam().bars) sections.play({bar.label, bar.marked}, bar.kept);
  EXPECT_EQ(sections_text(sections.sections()), GetParam().expected) << GetParam().what;
}

// Cases are named by their index, because the descriptions hold blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayedSectionsTest,
    ::testing::Values(
        Case{"no marks give no sections", {{"", false}, {"", false}}, ""},
        Case{"a section played twice is two", {{"A", true}, {"A", false}, {"A", true}, {"A", false}, {"B", true}},
             "A:2 A:2 B:1"},
        Case{"bars before the first mark have an empty label", {{"", false}, {"A", true}, {"A", false}}, ":1 A:2"},
        Case{"a jump into the middle of another section starts it there",
             {{"A", true}, {"B", true}, {"B", false}, {"A", false}}, "A:1 B:2 A:1"},
        Case{"a mark on a bar left out passes to the next bar kept",
             {{"A", true}, {"A", false}, {"A", true, false}, {"A", false}}, "A:2 A:1"},
        Case{"a section whose bars are all left out is none",
             {{"A", true}, {"B", true, false}, {"C", true}}, "A:1 C:1"},
        Case{"blanks in a label are written as _", {{"Letter A", true}, {"Letter A", false}}, "Letter_A:2"}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace sorvo::import
