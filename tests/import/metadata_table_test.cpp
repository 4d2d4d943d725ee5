/*
 * Tests MetadataTable, a tab-separated table with one header line and one row per written file.
 * set replaces the row for a file name, or appends one, built from an ImportedTune and a list of
 * notes. text writes the header and rows back out. read accepts an empty text or one with the
 * table's own header, drops blank lines and leaves rows that set never touches as they were. A
 * table whose header lacks the last column gains it, with an empty cell in each old row.
 */
#include "import/metadata_table.h"

#include <gtest/gtest.h>

namespace sorvo::import {
namespace {

// Tabs and line breaks inside values become spaces, so nothing spills into another cell: the tab
// in the name gives one space and "\r\n" gives two. The notes are joined with "; ".
TEST(MetadataTable, ValuesStayWithinTheirCells) {
  ImportedTune tune;
  tune.name = "Two\tWords";
  tune.bars = 3;
  tune.facts.composer = "Line\r\nBreak";
  MetadataTable table;
  table.set("two-words.vrel", tune, {"a note", "another\tone"});
  std::string text = table.text();
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "two-words.vrel\tTwo Words\tLine  Break\t\t\t\t\t\t\t1\t3\ta note; another one\t\n");
}

TEST(MetadataTable, ReadsOnlyItsOwnTables) {
  EXPECT_TRUE(MetadataTable::read(""));
  // A header that is not the table's own is refused.
  EXPECT_FALSE(MetadataTable::read("file\ttitle\n"));
  std::optional<MetadataTable> table = MetadataTable::read(MetadataTable().text() + "a.vrel\tA\n\nb.vrel\tB\n");
  ASSERT_TRUE(table);
  ImportedTune tune;
  tune.name = "New A";
  table->set("a.vrel", tune, {});
  EXPECT_EQ(table->text(), MetadataTable().text() + "a.vrel\tNew A\t\t\t\t\t\t\t\t1\t0\t\t\nb.vrel\tB\n");
}

TEST(MetadataTable, SectionsComeLastAndOldTablesGainTheColumn) {
  const std::string row_end = "\tsource.txt\t1\t8\t\t";
  ImportedTune tune;
  tune.name = "Form";
  tune.bars = 8;
  tune.facts.source = "source.txt";
  tune.sections = {{2, "i"}, {4, "A"}, {2, "Letter B"}};
  MetadataTable table;
  table.set("form.vrel", tune, {});
  const std::string text = table.text();
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "file\ttitle\tcomposer\tyear\tstyle\tkey\tmeter\ttempo\tsource\tindex\tbars\tnotes\tsections");
  EXPECT_EQ(text.substr(text.find('\n') + 1), "form.vrel\tForm\t\t\t\t\t\t" + row_end + "i:2 A:4 Letter_B:2\n");
  // A table written before the column: its rows get an empty one, and the
  // header is rewritten.
  const std::string old_header = "file\ttitle\tcomposer\tyear\tstyle\tkey\tmeter\ttempo\tsource\tindex\tbars\tnotes\n";
  // The first old row ends in "\r\n": the '\r' is dropped and an empty sections cell is added. The
  // "form.vrel" row is replaced whole by set.
  std::optional<MetadataTable> old = MetadataTable::read(old_header + "a.vrel\tA\t\t\t\t\t\t\tx\t1\t4\t\r\nform.vrel\tOld\n");
  ASSERT_TRUE(old);
  old->set("form.vrel", tune, {});
  EXPECT_EQ(old->text(), MetadataTable().text() + "a.vrel\tA\t\t\t\t\t\t\tx\t1\t4\t\t\n" +
                             "form.vrel\tForm\t\t\t\t\t\t" + row_end + "i:2 A:4 Letter_B:2\n");
}

}  // namespace
}  // namespace sorvo::import
