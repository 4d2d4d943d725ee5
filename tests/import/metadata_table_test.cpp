#include "import/metadata_table.h"

#include <gtest/gtest.h>

namespace sorvo::import {
namespace {

TEST(MetadataTable, ValuesStayWithinTheirCells) {
  ImportedTune tune;
  tune.name = "Two\tWords";
  tune.bars = 3;
  tune.facts.composer = "Line\r\nBreak";
  MetadataTable table;
  table.set("two-words.vrel", tune, {"a note", "another\tone"});
  std::string text = table.text();
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "two-words.vrel\tTwo Words\tLine  Break\t\t\t\t\t\t\t1\t3\ta note; another one\n");
}

TEST(MetadataTable, ReadsOnlyItsOwnTables) {
  EXPECT_TRUE(MetadataTable::read(""));
  EXPECT_FALSE(MetadataTable::read("file\ttitle\n"));
  std::optional<MetadataTable> table = MetadataTable::read(MetadataTable().text() + "a.vrel\tA\n\nb.vrel\tB\n");
  ASSERT_TRUE(table);
  ImportedTune tune;
  tune.name = "New A";
  table->set("a.vrel", tune, {});
  EXPECT_EQ(table->text(), MetadataTable().text() + "a.vrel\tNew A\t\t\t\t\t\t\t\t1\t0\t\nb.vrel\tB\n");
}

}  // namespace
}  // namespace sorvo::import
