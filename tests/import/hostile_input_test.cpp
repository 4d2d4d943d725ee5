// Inputs made to hurt the importer: each finishes in time linear in its size,
// and a form never grows beyond the stated multiple of its written bars.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "import/importer.h"
#include "import/report_text.h"

namespace sorvo::import {
namespace {

// Far more than any of these inputs takes, even in a sanitized build on a
// busy machine; before, the first two took minutes.
constexpr std::chrono::seconds generous{20};

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string numbered(const std::string& prefix, int count, const std::string& separator) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? separator : "") + prefix + std::to_string(i);
  return text;
}

const std::string jazz_head = "!!!OTL: Tune\n**jazz\n*M4/4\n*C:\n";

struct Shape {
  const char* what;
  std::string text;
  int bars;               // of the tune imported
  std::string last_note;  // empty for none
};

class HostileShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(HostileShapes, ImportInTimeWithBoundedForms) {
  const Shape& shape = GetParam();
  const auto start = std::chrono::steady_clock::now();
  const std::vector<ImportedTune> tunes = import_text(shape.text);
  EXPECT_LT(std::chrono::steady_clock::now() - start, generous) << shape.what;
  ASSERT_EQ(tunes.size(), 1u) << shape.what;
  EXPECT_EQ(tunes[0].bars, shape.bars) << shape.what;
  EXPECT_EQ(tunes[0].notes.empty() ? "" : tunes[0].notes.back(), shape.last_note) << shape.what;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HostileShapes,
    ::testing::Values(
        // Each bar closes a repeat of its own, once the one before is done:
        // every bar plays twice.
        Shape{"10,000 bars ending in }", "irealbook://T=C=S=C=n=" + repeated("C}", 10000) + "D7", 2 * 10000 + 1, ""},
        Shape{"1,000 bars repeated nine times", "irealbook://T=C=S=C=n={" + repeated("C|", 1000) + "D%3C9x%3E}E",
              9 * 1001 + 1, ""},
        Shape{"a section of 100 bars named 2,000 times",
              jazz_head + "*>[" + repeated("A,", 1999) + "A]\n*>A\n" + repeated("=\n1C\n", 100) + "*-\n", 1600,
              "form cut at 1600 bars, the most a tune may grow to"},
        Shape{"a section of 2,000 bars named 20 times",
              jazz_head + "*>[" + repeated("A,", 19) + "A]\n*>A\n" + repeated("=\n1C\n", 2000) + "*-\n", 12000,
              "form cut at 12000 bars, the most a tune may grow to"},
        Shape{"100,000 distinct missing sections",
              jazz_head + "*>[A," + numbered("L", 100000, ",") + "]\n*>A\n=\n1C\n*-\n", 1, "section L99999 not found"},
        Shape{"50,000 distinct ignored tokens",
              "irealbook://T=C=S=C=n=C%20" + numbered("?", 50000, "%20") + "|", 1, "ignored \"?49999\" after C"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(HostileInput, RepeatedNotesAreCountedOnce) {
  const std::string chart = jazz_head + "*>[A,B,B,B]\n*>A\n=\n1C\n*-\n";
  EXPECT_EQ(import_text(chart)[0].notes, std::vector<std::string>{"section B not found (3 times)"});
}

TEST(HostileInput, ByteOrderMarksAndCarriageReturnsInJazzFiles) {
  const std::string lines = "!!!OTL: Tune\r**jazz\r*M4/4\r*C:\r1C\r=\r1F7\r==\r*-\r";
  for (const std::string& text : {"\xEF\xBB\xBF" + jazz_head + "1C\n=\n1F7\n==\n*-\n", lines}) {
    const std::vector<ImportedTune> tunes = import_text(text);
    ASSERT_EQ(tunes.size(), 1u);
    EXPECT_EQ(tunes[0].name, "Tune");
    EXPECT_EQ(tunes[0].bars, 2);
    EXPECT_EQ(tunes[0].skipped, std::nullopt);
  }
}

TEST(ReportText, ListsAreCutShort) {
  std::vector<int> numbers;
  for (int i = 1; i <= 100000; ++i) numbers.push_back(i);
  auto text = [](int number) { return std::to_string(number); };
  EXPECT_EQ(capped_list(numbers, ", ", text), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, \xE2\x80\xA6 and 99,990 more");
  numbers.resize(10);
  EXPECT_EQ(capped_list(numbers, ", ", text), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
  EXPECT_EQ(with_thousands(1234567), "1,234,567");
  EXPECT_EQ(with_thousands(999), "999");
}

}  // namespace
}  // namespace sorvo::import
