/*
 * Checks that a chord chart, read by `chart_reader` and analysed by the `Analyser`, becomes a
 * MusicXML `score-partwise` lead sheet with its heading, slashes, chord symbols, key labels,
 * brackets and rehearsal marks. The `sheet` helper runs the whole path from chart text to XML
 * text. `Document` parses that text with pugixml and answers XPath queries, so most tests check
 * the output by its structure. The escaping test also searches the raw text, since escapes vanish
 * once the text is parsed.
 */
#include "score/lead_sheet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "analysis/analyser.h"
#include "chart/chart_reader.h"

namespace sorvo::score {
namespace {

// The heading defaults to the title "Tune" with no composer and no tempo, so tests that do not
// look at the heading pass only the chart text.
std::string sheet(const std::string& chart, const Heading& heading = {"Tune", std::nullopt, std::nullopt}) {
  return lead_sheet(heading, analysis::Analyser{}.analyse(chart_reader::read_chart(chart)));
}

struct Document {
  // A parse failure is reported as a test failure with the text attached, but construction goes
  // on, and every later query then finds nothing.
  explicit Document(const std::string& text) { EXPECT_TRUE(document.load_string(text.c_str())) << text; }
  pugi::xpath_node_set all(const char* path) const { return document.select_nodes(path); }
  std::vector<std::string> texts(const char* path) const {
    std::vector<std::string> found;
    // `child_value` is the text of the node's first text child, so an element with no text adds an
    // empty string rather than being skipped.
    for (const pugi::xpath_node& node : all(path)) found.emplace_back(node.node().child_value());
    return found;
  }
  // `select_node` gives the first match in document order; with no match the empty node yields "",
  // which a test then sees as a mismatch rather than a crash.
  std::string text(const char* path) const { return document.select_node(path).node().child_value(); }
  pugi::xml_document document;
};

using Texts = std::vector<std::string>;

TEST(LeadSheet, TheHeadingAndOneMeasureOfSlashesPerBar) {
  // Bb major has two flats, so fifths is -2. The meter 3/4 gives three slashes a bar, and the
  // three bars hold four harmonies once the "_" bar is counted.
  const Document score(sheet("Key: Bb\nMeter: 3/4\n|Cm7 F7 | BbMaj7 | _ |\n", {"Waltz", "Someone", 132}));
  EXPECT_EQ(score.text("/score-partwise/work/work-title"), "Waltz");
  EXPECT_EQ(score.text("/score-partwise/identification/creator[@type='composer']"), "Someone");
  EXPECT_EQ(score.text("//attributes/key/fifths"), "-2");
  EXPECT_EQ(score.text("//attributes/key/mode"), "major");
  EXPECT_EQ(score.text("//attributes/time/beats"), "3");
  // An XPath that selects an attribute yields an `xpath_node` whose `node()` is empty, so `text()`
  // gives "" even though the tempo is there; the next check reads the attribute's value itself.
  EXPECT_EQ(score.text("//direction/sound/@tempo"), "");
  EXPECT_STREQ(score.document.select_node("//direction/sound").node().attribute("tempo").value(), "132");
  EXPECT_EQ(score.all("//measure").size(), 3u);
  for (const pugi::xpath_node& measure : score.all("//measure")) {
    EXPECT_EQ(measure.node().select_nodes("note[notehead='slash']").size(), 3u);
  }
  EXPECT_EQ(score.all("//harmony").size(), 4u);  // the bar-start "_" names its chord again
}

TEST(LeadSheet, EachChordOnItsBeatWithItsLabelUnderIt) {
  // With no meter given, each bar shows four slashes. Bar one splits them two and two between Dm7
  // and G7; in bar two the underscores hold A7 for three beats, leaving CMaj7 one. The labels
  // below are the roman readings against C.
  const Document score(sheet("Key: C\n|Dm7 G7 | CMaj7 A7 _ _ |\n"));
  // Each measure's chord symbols and slashes in order: a chord stands before
  // the slash of its beat.
  std::vector<std::string> order;
  for (const pugi::xpath_node& node : score.all("//measure/*[self::harmony or self::note]")) {
    // A note adds "/" and a harmony adds its root step, so one vector records how chords and
    // slashes interleave.
    order.push_back(node.node().name() == std::string("note") ? "/" : node.node().child("root").child_value("root-step"));
  }
  EXPECT_EQ(order, (Texts{"D", "/", "/", "G", "/", "/", "C", "/", "A", "/", "/", "/"}));
  EXPECT_EQ(score.texts("//harmony/kind"), (Texts{"minor-seventh", "dominant", "major-seventh", "dominant"}));
  EXPECT_EQ(score.texts("//direction[@placement='below']/direction-type/words"), (Texts{"IIm7", "V7", "IMaj", "VI7"}));
}

TEST(LeadSheet, KeysNamedInTheirColoursWhereTheirRegionsStart) {
  // The chart modulates through Fm7 Bb7 to EbMaj7. Only the first two key labels are checked: C at
  // the start, in the colour `key_colour` gives C major, then Eb.
  const Document score(sheet("Key: C\n|CMaj7 | Dm7 G7 | CMaj7 | Fm7 Bb7 | EbMaj7 | AbMaj7 | Dm7 G7 | CMaj7 |\n"));
  const pugi::xpath_node_set keys = score.all("//direction[@placement='above']/direction-type/words");
  ASSERT_GE(keys.size(), 2u);
  EXPECT_STREQ(keys[0].node().child_value(), "C:");
  EXPECT_STREQ(keys[0].node().attribute("color").value(), "#145271");
  EXPECT_STREQ(keys[1].node().child_value(), "Eb:");
}

TEST(LeadSheet, TwoFiveBracketsSolidOrDashedAndThePatternsNamed) {
  const Document score(
      sheet("Key: C\n|Dm7 G7 | CMaj7 | Dm7 Db7 | CMaj7 | CMaj7 Am7 Dm7 G7 | E7 | A7 | D7 | G7 | C6 |\n"));
  std::vector<std::string> lines;
  // Bracket starts come in document order, and `line-type` tells a solid bracket from a dashed
  // one; of the II-Vs in this chart, Dm7 Db7 has its V a semitone below the II.
  for (const pugi::xpath_node& start : score.all("//bracket[@type='start']")) {
    lines.emplace_back(start.node().attribute("line-type").value());
  }
  EXPECT_EQ(lines, (Texts{"solid", "dashed", "solid", "solid"}));
  EXPECT_EQ(score.texts("//direction[direction-type/bracket]/direction-type/words"), (Texts{"chain of dominants"}));
  // A II-V's bracket ends at its V; the chain's after its last chord.
  EXPECT_EQ(score.all("//measure[1]//bracket").size(), 2u);
  // The ninth bar holds the G7 that ends the chain E7 A7 D7 G7.
  EXPECT_EQ(score.all("//measure[9]//bracket[@type='stop']").size(), 1u);
  // Every bracket stops under the number it started with, and no two open
  // brackets share one.
  std::set<std::string> open;
  // The number attribute pairs a start with its stop: `insert` returns false for a number already
  // open, and `erase` returns 0 for a stop with no open start.
  for (const pugi::xpath_node& bracket : score.all("//bracket")) {
    const std::string number = bracket.node().attribute("number").value();
    if (std::string_view(bracket.node().attribute("type").value()) == "start") {
      EXPECT_TRUE(open.insert(number).second) << number;
    } else {
      EXPECT_EQ(open.erase(number), 1u) << number;
    }
  }
  EXPECT_TRUE(open.empty());
}

TEST(LeadSheet, SectionLettersAsRehearsalMarks) {
  // "2A 1B 1A" gives section A two bars, then B one bar, then A one bar; a mark stands only where
  // a section starts, so bar 2 has none and bar 3 has B.
  const Document score(sheet("Sections: 2A 1B 1A\n|C | C | F | C |\n"));
  EXPECT_EQ(score.texts("//rehearsal"), (Texts{"A", "B", "A"}));
  EXPECT_EQ(score.all("//measure[2]//rehearsal").size(), 0u);
  EXPECT_EQ(score.text("//measure[3]//rehearsal"), "B");
}

TEST(LeadSheet, ImportedSectionsOfAnyLabelAsRehearsalMarks) {
  // Bars before the source's first mark have no label, and no mark.
  Chart chart = chart_reader::read_chart("|C | C | F | C |\n");
  // Each pair is a bar count and a label: bar 1 is unlabelled, bar 2 is "i", and bars 3 and 4 are
  // "Verse".
  chart.sections = {{1, ""}, {1, "i"}, {2, "Verse"}};
  const Document score(lead_sheet({"Tune", std::nullopt, std::nullopt}, analysis::Analyser{}.analyse(chart)));
  EXPECT_EQ(score.texts("//rehearsal"), (Texts{"i", "Verse"}));
  EXPECT_EQ(score.text("//measure[2]//rehearsal"), "i");
  EXPECT_EQ(score.text("//measure[3]//rehearsal"), "Verse");
}

TEST(LeadSheet, TextsAreEscapedAndMadeValid) {
  // The title mixes markup characters, quotes, the control byte 0x01 and the lone byte 0xE9. In
  // the raw text `&`, `<` and `>` become entities, the quotes stay as they are, 0x01 becomes a
  // space, and 0xE9 becomes the two bytes C3 A9.
  const std::string text = sheet("|C | C | C | C |\n", {"Tom & <Jerry> \"Blues\"\x01 caf\xE9", "A < B", std::nullopt});
  EXPECT_NE(text.find("<work-title>Tom &amp; &lt;Jerry&gt; \"Blues\"  caf\xC3\xA9</work-title>"), std::string::npos);
  // Parsed back, the entities turn into the characters again, while the space and the two-byte
  // form stay.
  const Document score(text);
  EXPECT_EQ(score.text("//work-title"), "Tom & <Jerry> \"Blues\"  caf\xC3\xA9");
  EXPECT_EQ(score.text("//creator"), "A < B");
}

}  // namespace
}  // namespace sorvo::score
