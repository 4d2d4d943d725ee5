#include "theory/utils.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "theory/constants.h"

namespace sorvo {
namespace {

TEST(IndexArray, FindsTheFirstEqualElement) {
  EXPECT_EQ(utils::index_array<std::string_view>(constants::accidentals, std::string_view("")), 2);
  EXPECT_EQ(utils::index_array<std::string_view>(constants::accidentals, std::string_view("##")), 4);
  const std::vector<int> twice = {5, 7, 5, 7};
  EXPECT_EQ(utils::index_array<int>(twice, 7), 1);
}

TEST(IndexArray, FailsWithNotFound) {
  const std::vector<int> empty;
  EXPECT_THROW(utils::index_array<int>(empty, 1), Not_found);
  EXPECT_THROW(utils::index_array<std::string_view>(constants::letters, std::string_view("H")), Not_found);
}

TEST(TrimRightString, RemovesOnlyTrailingSpaces) {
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

}  // namespace
}  // namespace sorvo
