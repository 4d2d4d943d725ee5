// Escaping of values in both formats, and how number columns are written.
#include "exporting/table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace sorvo::exporting {
namespace {

TEST(Table, TsvEscapesWhatWouldBreakACell) {
  EXPECT_EQ(tsv_escaped("plain text: Bb7/Ab (II7)"), "plain text: Bb7/Ab (II7)");
  EXPECT_EQ(tsv_escaped("a\tb\nc\rd\\e"), "a\\tb\\nc\\rd\\\\e");
  EXPECT_EQ(tsv_escaped("\"quotes\" stay"), "\"quotes\" stay");
}

TEST(Table, TsvIsValidUtf8) {
  EXPECT_EQ(tsv_escaped("caf\xc3\xa9 \xe2\x99\xad \xf0\x9d\x84\x9e"), "caf\xc3\xa9 \xe2\x99\xad \xf0\x9d\x84\x9e");
  // A lone Latin-1 byte, a cut sequence, an overlong form and a surrogate.
  EXPECT_EQ(tsv_escaped("caf\xe9"), "caf\xc3\xa9");
  EXPECT_EQ(tsv_escaped("\xe2\x99"), "\xc3\xa2\xc2\x99");
  EXPECT_EQ(tsv_escaped("\xc0\xaf"), "\xc3\x80\xc2\xaf");
  EXPECT_EQ(tsv_escaped("\xed\xa0\x80"), "\xc3\xad\xc2\xa0\xc2\x80");
}

TEST(Table, NumberAndDecimalColumnsAreNumbersFractionsOrNull) {
  const std::array<Column, 4> columns = {{{"chord", ColumnType::Text},
                                          {"onset", ColumnType::Number},
                                          {"duration", ColumnType::Decimal},
                                          {"arrow_to", ColumnType::Number}}};
  const std::array<std::string, 4> values = {"12", "3/2", "0.25", ""};
  EXPECT_EQ(header_line(Format::Tsv, columns), "chord\tonset\tduration\tarrow_to\n");
  EXPECT_EQ(row_line(Format::Tsv, columns, values), "12\t3/2\t0.25\t\n");
  EXPECT_EQ(header_line(Format::JsonLines, columns), "");
  // A text column keeps a number-like value as text.
  EXPECT_EQ(row_line(Format::JsonLines, columns, values),
            R"({"chord":"12","onset":"3/2","duration":0.25,"arrow_to":null})"
            "\n");
  // Neither a lone point nor a second one makes a number.
  const std::array<std::string, 4> odd = {"", "1.", ".5", "1.2.3"};
  EXPECT_EQ(row_line(Format::JsonLines, columns, odd), R"({"chord":"","onset":"1.","duration":".5","arrow_to":"1.2.3"})"
                                                       "\n");
}

TEST(Table, SharesAreDecimalsOfAtMostFourPlaces) {
  EXPECT_EQ(decimal(Rational(1)), "1");
  EXPECT_EQ(decimal(Rational(0)), "0");
  EXPECT_EQ(decimal(Rational::of_fraction(3, 4)), "0.75");
  EXPECT_EQ(decimal(Rational::of_fraction(9, 32)), "0.2812");
  EXPECT_EQ(decimal(Rational::of_fraction(149, 192)), "0.776");
  EXPECT_EQ(decimal(Rational::of_fraction(2, 3)), "0.6667");
}

}  // namespace
}  // namespace sorvo::exporting
