// The README and the manual list every chord suffix the analyser reads, and
// the README's table says what the importer writes for each iReal quality:
// these tests keep that documentation true to the chord table.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "chords/chord_type_definitions.h"
#include "import/chord_symbol.h"
#include "support/command.h"

namespace sorvo::import {
namespace {

// The texts between backticks in a table cell; "(none)" stands for "".
std::vector<std::string> quoted(std::string_view cell) {
  // A cell marked "(none)" names the empty suffix alone. Otherwise each pair of backticks gives
  // one text, and the search resumes after the closing one.
  if (cell.find("(none)") != std::string_view::npos) return {""};
  std::vector<std::string> texts;
  for (std::size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`', open + 1)) {
    std::size_t close = cell.find('`', open + 1);
    texts.emplace_back(cell.substr(open + 1, close - open - 1));
    open = close;
  }
  return texts;
}

// One README table row: the suffixes it lists, its single interval text, and the iReal qualities
// written as it.
struct Row {
  std::vector<std::string> suffixes;
  std::string intervals;
  std::vector<std::string> ireal;
};

std::vector<Row> readme_rows() {
  std::string readme = testing::read_file(SORVO_SOURCE_DIR "/README.md");
  std::size_t at = readme.find("| Suffix | Intervals | From iReal |");
  EXPECT_NE(at, std::string::npos);
  std::vector<Row> rows;
  // Skips the header line and the separator line below it, then reads rows until a line does not
  // start with "| ".
  for (at = readme.find('\n', readme.find('\n', at) + 1) + 1; readme.compare(at, 2, "| ") == 0;) {
    std::size_t end = readme.find('\n', at);
    std::string_view line = std::string_view(readme).substr(at, end - at);
    std::size_t second = line.find(" | ");
    std::size_t third = line.find(" | ", second + 1);
    // The middle cell must hold a quoted text, since at(0) throws otherwise.
    rows.push_back({quoted(line.substr(0, second)), quoted(line.substr(second, third - second)).at(0),
                    quoted(line.substr(third))});
    at = end + 1;
  }
  return rows;
}

TEST(ChordSuffixDocs, TheReadmeTableHoldsEverySuffixAndWhatTheImporterWritesAsIt) {
  std::map<std::string, std::string> documented;
  for (const Row& row : readme_rows()) {
    for (const std::string& suffix : row.suffixes) documented[suffix] = row.intervals;
    for (const std::string& quality : row.ireal) {
      std::optional<SymbolReading> reading = chord_symbol("C", quality, "");
      ASSERT_TRUE(reading) << quality;
      // Each listed quality on root C must read as C followed by the row's last suffix.
      EXPECT_EQ(reading->symbol, "C" + row.suffixes.back()) << quality;
    }
  }
  std::map<std::string, std::string> table;
  for (const chord_type_definitions::Definition& definition : chord_type_definitions::definitions()) {
    table[std::string(definition.name)] = definition.intervals;
  }
  // Comparing whole maps fails on a suffix missing from either side or on differing intervals.
  EXPECT_EQ(documented, table);
}

TEST(ChordSuffixDocs, TheManualListsEverySuffixWithItsIntervals) {
  std::string manual = testing::read_file(SORVO_SOURCE_DIR "/man/sorvo.1");
  for (const chord_type_definitions::Definition& definition : chord_type_definitions::definitions()) {
    // The empty suffix has no bold form to look for, but its intervals are still checked.
    if (!definition.name.empty()) {
      EXPECT_NE(manual.find("\\fB" + std::string(definition.name) + "\\fR"), std::string::npos) << definition.name;
    }
    // Intervals are searched for in bold, followed by a closing parenthesis.
    EXPECT_NE(manual.find("\\fB" + std::string(definition.intervals) + "\\fR)"), std::string::npos)
        << definition.intervals;
  }
}

}  // namespace
}  // namespace sorvo::import
