/*
 * Checks the text printer on whole charts and on hand-made layouts. lay_out turns a flattened
 * chart into a layout, and print_layout writes each line of it as rows of keys, arrows, labels,
 * chords and brackets, followed by an empty line. Each line is handed to the callback as one
 * block. Column and gap widths, the greedy packing of bars into lines of at most 78 columns, and
 * arrows or brackets carried over a line break are each checked apart, then again in printed text.
 * Each HandLayout is used where it was built, because its slots point at its own chords.
 */
#include "render/text_printer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "render/render_fixtures.h"

namespace sorvo::render {
namespace {

using namespace fixtures;

// A column of the given slot, width and gap that prints nothing but blanks.
Column blank_column(int slot, int width, int gap) {
  // Only the slot, width and gap come from the arguments; every other field is zero, empty or
  // unset, so the rows under test draw only spaces for this column.
  return Column{slot, 0, 0, 0, "", std::nullopt, std::nullopt, false, width, gap};
}

TEST(Printing, FirstExample) {
  const AnalysedChart chart = first_example();
  // Each line prints five rows plus an empty line: keys, arrows, labels, chords and brackets. The
  // "-->" arrows sit in the gaps after G7 and after A7, toward the chords they resolve to. The
  // last G7 has no arrow, and the two II-V brackets run from II to V.
  EXPECT_EQ(print(lay_out(chart)),
            " C:                                 \n"
            "         -->            -->         \n"
            "  IIm7 V7   IMaj   V7/II   IIm7 V7   \n"
            "| Dm7  G7 | C    | A7    | Dm7  G7 | \n"
            "  \\____/                   \\____/   \n"
            "\n");
}

TEST(Printing, SecondExample) {
  const AnalysedChart chart = second_example();
  // Dm7 lasts two beats in a bar whose other chords last one, so its second beat prints as "/".
  // The G7 arrow runs "--" to the passing Db7, then dots on to CMaj7, and the bracket closes under
  // G7.
  EXPECT_EQ(print(lay_out(chart)),
            " C:                         \n"
            "           --:......>       \n"
            "  IIm7   V7  subV7   IMaj    \n"
            "| Dm7  / G7  Db7   | CMaj7 | \n"
            "  \\______/                  \n"
            "\n");
}

TEST(Printing, ColumnAndGapWidths) {
  // A column is as wide as the longest of its three texts: "Dm7" against "IIm7" gives 4, and "G7"
  // against "Ebm" gives 3.
  EXPECT_EQ(column_width("Dm7", "IIm7", ""), 4);
  EXPECT_EQ(column_width("/", "", ""), 1);
  EXPECT_EQ(column_width("G7", "", "Ebm"), 3);
  EXPECT_EQ(column_width("Eb", "bIIIMaj", ""), 7);

  struct Case {
    std::optional<SlotArrow> arrow;  // from slot 0
    int dots;                        // of slot 0
    bool ends_bar;
    int gap;
  };
  using A = SlotArrow;
  // A plain gap is 1, and 3 at a bar end. An arrow to the very next slot widens the gap to 3 for
  // solid or dotted, and to 2 for ToPassing. For FromPassing the gap shrinks as the dots grow: 1
  // dot gives 3, 2 give 2, and 5 give 1.
  const Case cases[] = {
      {std::nullopt, 2, false, 1},
      {std::nullopt, 2, true, 3},
      {A{ArrowStyle::Solid, 1}, 2, false, 3},
      {A{ArrowStyle::Dotted, 1}, 2, false, 3},
      {A{ArrowStyle::Solid, 2}, 2, false, 1},  // the target is not the next slot
      {A{ArrowStyle::ToPassing, 1}, 2, false, 2},
      {A{ArrowStyle::ToPassing, 1}, 2, true, 3},
      {A{ArrowStyle::FromPassing, 1}, 1, false, 3},
      {A{ArrowStyle::FromPassing, 1}, 2, false, 2},
      {A{ArrowStyle::FromPassing, 1}, 5, false, 1},
      {A{ArrowStyle::FromPassing, 1}, 1, true, 3},
  };
  // The slot passed is 0, so an arrow target of 1 means the next slot.
  for (const Case& c : cases) EXPECT_EQ(gap_width(c.ends_bar, c.arrow, 0, c.dots), c.gap);
}

TEST(Printing, GreedyLines) {
  struct Case {
    std::vector<int> widths;        // of one bar after another
    std::vector<bool> starts_line;  // for each bar
  };
  // A bar starts a new line when the line so far plus the bar would exceed 78. In the last case 30
  // + 30 + 18 is exactly 78, so the 1-wide bar breaks.
  const Case cases[] = {
      {{39, 39}, {true, false}},  // exactly 78 stays on the line
      {{39, 40}, {true, true}},   // 79 starts a new line
      {{100}, {true}},            // an over-wide bar stands alone
      {{10, 100, 10}, {true, true, true}},
      {{30, 30, 18, 1}, {true, false, false, true}},
  };
  for (const Case& c : cases) {
    LinePacking packing;
    std::vector<bool> starts;
    for (int width : c.widths) starts.push_back(packing.starts_new_line(width));
    EXPECT_EQ(starts, c.starts_line);
  }
}

// Each bar takes a column of 36 plus a gap of 3, so two bars fill exactly 78, and the expected
// rows add the bar signs and blanks around them.
TEST(Printing, LineOfExactly78Columns) {
  // Two one-slot bars of 36 + 3 columns each.
  const std::string a(36, 'a');
  const std::string b(36, 'b');
  const std::string c = "C" + std::string(35, ' ');
  EXPECT_EQ(print(bars_labelled({a, b})), " " + std::string(78, ' ') + "\n" +      //
                                                     std::string(79, ' ') + "\n" +        //
                                                     "  " + a + "   " + b + "   \n" +     //
                                                     "| " + c + " | " + c + " | \n" +     //
                                                     std::string(79, ' ') + "\n" +        //
                                                     "\n");
}

// 36 + 3 and 37 + 3 make 79, so b's bar starts a second line with rows of its own. Its column is
// 37 wide, so C is padded by 36.
TEST(Printing, LineOf79ColumnsBreaks) {
  const std::string a(36, 'a');
  const std::string b(37, 'b');
  EXPECT_EQ(print(bars_labelled({a, b})),
            " " + std::string(39, ' ') + "\n" + std::string(40, ' ') + "\n" + "  " + a + "   \n" +
                "| C" + std::string(35, ' ') + " | \n" + std::string(40, ' ') + "\n\n" + " " +
                std::string(40, ' ') + "\n" + std::string(41, ' ') + "\n" + "  " + b + "   \n" +
                "| C" + std::string(36, ' ') + " | \n" + std::string(41, ' ') + "\n\n");
}

TEST(Printing, EachLineIsHandedOverAsOneBlock) {
  // Three lines: the over-wide bar stands alone between the two others.
  std::vector<std::string> blocks;
  // The middle label is 90 wide, more than any line holds.
  const HandLayout wide = bars_of({{"C", ""}, {"C", std::string(90, 'w')}, {"F", ""}});
  print_layout(wide.layout, [&](const std::string& block) { blocks.push_back(block); },
               [&](const AnalysedChord& chord) { return wide.label_of(chord); });
  ASSERT_EQ(blocks.size(), 3u);
  // Even a bar with an empty label prints its five rows around "| C | ".
  EXPECT_EQ(blocks[0], "     \n     \n      \n| C | \n     \n\n");
  EXPECT_EQ(blocks[2], "     \n     \n      \n| F | \n     \n\n");
  blocks.clear();
  // Called without a label function, as print(Layout) calls it; an empty layout hands over no
  // block at all.
  print_layout(Layout{}, [&](const std::string& block) { blocks.push_back(block); });
  EXPECT_TRUE(blocks.empty());
}

TEST(Printing, OverWideBarStandsOnALineOfItsOwn) {
  const std::string wide(90, 'w');
  const std::string text = print(bars_of({{"C", ""}, {"C", wide}, {"F", ""}}));
  // The wide bar gets the line to itself, and its rows are as wide as its 90-column label needs.
  EXPECT_EQ(text,
            "     \n     \n      \n| C | \n     \n\n"
            " " +
                std::string(93, ' ') + "\n" + std::string(94, ' ') + "\n" + "  " + wide + "   \n" +
                "| C" + std::string(89, ' ') + " | \n" + std::string(94, ' ') + "\n\n" +
                "     \n     \n      \n| F | \n     \n\n");
}

TEST(Printing, ArrowAndBracketCarriedAcrossALineBreak) {
  // Four one-slot bars of width 23: three fill a line (69), the fourth breaks.
  const std::string a(20, 'a');
  const std::string b(20, 'b');
  const std::string c(20, 'c');
  const std::string d(20, 'd');
  HandLayout l = bars_labelled({a, b, c, d});
  // The arrow runs from slot 2, the third bar, to slot 3, which lands on the next line. The
  // bracket, not a Sub one, spans slots 1 to 3.
  l.layout.arrows[2] = SlotArrow{ArrowStyle::Solid, 3};
  l.layout.brackets = {SlotBracket{false, 1, 3}};
  const std::string chord = "C" + std::string(19, ' ');
  // The first line ends the arrow as "--" past the third column and opens the bracket with "\"
  // under b's column, running underscores to the line's end. The second line picks up with "->"
  // and closes with "__/".
  EXPECT_EQ(print(l),
            // first line
            " " + std::string(69, ' ') + "\n" +                            //
                std::string(2 + 23 + 23 + 20, ' ') + "--\n" +              //
                "  " + a + "   " + b + "   " + c + "   \n" +               //
                "| " + chord + " | " + chord + " | " + chord + " | \n" +   //
                std::string(2 + 23, ' ') + "\\" + std::string(19 + 3 + 20 + 2, '_') + "\n" + "\n" +
                // second line
                " " + std::string(23, ' ') + "\n" +   //
                "->" + std::string(22, ' ') + "\n" +  //
                "  " + d + "   \n" +                  //
                "| " + chord + " | \n" +              //
                "__/" + std::string(21, ' ') + "\n" + "\n");
}

TEST(Printing, CarriedArrowsStartTheNextLine) {
  struct Case {
    ArrowStyle style;
    int target;
    std::string prefix;
    bool still_open;
  };
  const Case cases[] = {
      {ArrowStyle::Solid, 1, "->", false},        {ArrowStyle::Dotted, 1, ".>", false},
      {ArrowStyle::ToPassing, 1, "--", false},    {ArrowStyle::FromPassing, 1, "..", false},
      {ArrowStyle::Solid, 2, "----", true},       {ArrowStyle::Dotted, 2, "....", true},
      {ArrowStyle::FromPassing, 2, "....", true},
  };
  // The line holds one column, slot 1, of width 2 and gap 3. A carried arrow aimed at slot 1 ends
  // here and comes back unset; one aimed at slot 2 runs through the whole line and comes back
  // still open.
  const std::vector<Column> line = {blank_column(1, 2, 3)};
  for (const Case& c : cases) {
    std::string text;
    const std::optional<SlotArrow> left =
        print_arrows_row(text, line, SlotArrow{c.style, c.target});
    EXPECT_EQ(text.substr(0, c.prefix.size()), c.prefix);
    EXPECT_EQ(left.has_value(), c.still_open);
  }
  // A Sub bracket carried over is drawn with dots and closed at its V.
  std::string text;
  // The bracket runs from slot 0 to slot 2, so the line's two columns take dots up to the closing
  // "/" under slot 2.
  const std::optional<SlotBracket> left = print_brackets_row(
      text, std::vector<Column>{blank_column(1, 2, 1), blank_column(2, 2, 3)},
      SlotBracket{true, 0, 2});
  EXPECT_EQ(text, "...../   \n");
  EXPECT_FALSE(left.has_value());
}

TEST(Printing, KeyNameAsWideAsItsColumnShiftsTheKeysRow) {
  // The second field of Key marks a minor key: key() sets it false and prints "C:", while Eb minor
  // prints "Ebm:".
  HandLayout l = bars_of({{"Ebm", "Im"}, {"Ab7", ""}});
  l.layout.keys = {{0, Key{Note::of_string("Eb"), true}}, {1, key("Db")}};
  // "Ebm:" is one wider than its 3-wide column, yet "Db:" still starts straight above Ab7.
  EXPECT_EQ(print(l), " Ebm:   Db:   \n" + std::string(13, ' ') + "\n" +  //
                                 "  Im" + std::string(10, ' ') + "\n" +          //
                                 "| Ebm | Ab7 | \n" + std::string(13, ' ') + "\n\n");
}

TEST(Printing, BarMovedToTheNextLineKeepsItsChordAndKeyNames) {
  // The second bar does not fit beside the first: its names start the next line.
  HandLayout l = bars_of({{"Dm7", std::string(60, 'a')}, {"G7", std::string(20, 'b')}});
  l.layout.keys = {{1, key("F")}};
  const std::string text = print(l);
  EXPECT_NE(text.find("\n F:" + std::string(21, ' ') + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n| G7" + std::string(18, ' ') + " | \n"), std::string::npos) << text;
}

// An empty layout prints nothing, not even the empty line that ends a block.
TEST(Printing, EmptyRowsPrintNothing) { EXPECT_EQ(print(Layout{}), ""); }

}  // namespace
}  // namespace sorvo::render
