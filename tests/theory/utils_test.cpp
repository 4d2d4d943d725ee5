/*
 * Checks the small text helpers: index_of finds the first equal element's position or gives none,
 * alteration_of reads exactly the five accidental spellings, trim_right_string strips only
 * trailing space characters, and trimmed strips spaces, tabs, carriage returns and line feeds from
 * both ends.
 */
#include "theory/utils.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "theory/constants.h"

namespace sorvo {
namespace {

TEST(IndexOf, FindsTheFirstEqualElementOrNone) {
  // The accidentals table holds the empty accidental at index 2 and "##" at index 4.
  EXPECT_EQ(utils::index_of<std::string_view>(constants::accidentals, std::string_view("")), 2);
  EXPECT_EQ(utils::index_of<std::string_view>(constants::accidentals, std::string_view("##")), 4);
  const std::vector<int> twice = {5, 7, 5, 7};
  // The first of two equal elements is the one reported.
  EXPECT_EQ(utils::index_of<int>(twice, 7), 1);
  EXPECT_EQ(utils::index_of<int>(std::vector<int>{}, 1), std::nullopt);
  EXPECT_EQ(utils::index_of<std::string_view>(constants::letters, std::string_view("H")), std::nullopt);
}

TEST(AlterationOf, ReadsTheFiveAccidentalsOnly) {
  EXPECT_EQ(constants::alteration_of("bb"), -2);
  EXPECT_EQ(constants::alteration_of(""), 0);
  EXPECT_EQ(constants::alteration_of("##"), 2);
  // Anything other than the five spellings, including a leading space, gives no alteration.
  for (const char* text : {"bbb", "#b", "x", " #"}) EXPECT_EQ(constants::alteration_of(text), std::nullopt) << text;
}

TEST(TrimRightString, RemovesOnlyTrailingSpaces) {
  // Only ' ' is stripped: a tab ends the trimming, so "Bb \t" and "a b \r" stay whole.
  const std::array<std::pair<std::string_view, std::string_view>, 7> cases = {{
      {"Bb  ", "Bb"},
      {"Bb\t", "Bb\t"},
      {"Bb \t", "Bb \t"},
      {"  ", ""},
      {"", ""},
      {"  lead", "  lead"},
      {"a b \r", "a b \r"},
  }};
  for (const auto& [text, trimmed] : cases) {
    EXPECT_EQ(utils::trim_right_string(text), trimmed) << "text: [" << text << "]";
  }
}

TEST(Trimmed, RemovesWhiteSpaceAtBothEndsOnly) {
  // Vertical tab and form feed are not stripped, though the four other whitespace characters are.
  const std::array<std::pair<std::string_view, std::string_view>, 6> cases = {{
      {" \t Bb7 \r\n", "Bb7"},
      {"\n\rA B\tC\t", "A B\tC"},
      {"x", "x"},
      {" \t\r\n", ""},
      {"", ""},
      {"\vx\f", "\vx\f"},
  }};
  for (const auto& [text, trimmed] : cases) {
    EXPECT_EQ(utils::trimmed(text), trimmed) << "text: [" << text << "]";
  }
}

}  // namespace
}  // namespace sorvo
