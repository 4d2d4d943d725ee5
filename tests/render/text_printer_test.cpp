#include "render/text_printer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "render/render_fixtures.h"

namespace sorvo::render {
namespace {

using namespace fixtures;

TEST(Printing, FirstExample) {
  EXPECT_EQ(print(lay_out(first_example())),
            " C:                                 \n"
            "         -->            -->         \n"
            "  IIm7 V7   IMaj   V7/II   IIm7 V7   \n"
            "| Dm7  G7 | C    | A7    | Dm7  G7 | \n"
            "  \\____/                   \\____/   \n"
            "\n");
}

TEST(Printing, SecondExample) {
  EXPECT_EQ(print(lay_out(second_example())),
            " C:                         \n"
            "           --:......>       \n"
            "  IIm7   V7  subV7   IMaj    \n"
            "| Dm7  / G7  Db7   | CMaj7 | \n"
            "  \\______/                  \n"
            "\n");
}

TEST(Printing, ColumnAndGapWidths) {
  const std::vector<ChordText> chords = {{"Dm7", "IIm7"}, {"/", ""}, {"G7", ""}, {"Eb", "bIIIMaj"}};
  EXPECT_EQ(column_widths(chords, {std::nullopt, std::nullopt, "Ebm", std::nullopt}),
            (std::vector<int>{4, 1, 3, 7}));

  struct Case {
    std::optional<SlotArrow> arrow;  // from slot 0
    int dots;                        // of slot 0
    bool next_starts_bar;
    int gap;
  };
  using A = SlotArrow;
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
  for (const Case& c : cases) {
    const std::vector<int> spaces = gap_widths(
        {true, c.next_starts_bar, false}, {c.arrow, std::nullopt, std::nullopt}, {c.dots, 2, 2});
    EXPECT_EQ(spaces, (std::vector<int>{c.gap, 1, 3}));
  }
}

TEST(Printing, BarsAndGreedyLines) {
  EXPECT_EQ(bars_of({4, 2, 4, 5}, {1, 3, 3, 3}, {true, false, true, true}),
            (std::vector<BarSpan>{{0, 1, 10}, {2, 2, 7}, {3, 3, 8}}));

  struct Case {
    std::vector<int> widths;  // one bar of one slot each
    std::vector<LineSpan> lines;
  };
  const Case cases[] = {
      {{39, 39}, {{0, 1}}},          // exactly 78 stays on the line
      {{39, 40}, {{0, 0}, {1, 1}}},  // 79 starts a new line
      {{100}, {{0, 0}}},             // an over-wide bar stands alone
      {{10, 100, 10}, {{0, 0}, {1, 1}, {2, 2}}},
      {{30, 30, 18, 1}, {{0, 2}, {3, 3}}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<BarSpan> bars;
    for (int i = 0; i < static_cast<int>(c.widths.size()); ++i) bars.push_back({i, i, c.widths[i]});
    EXPECT_EQ(lines_of(bars), c.lines);
  }
}

TEST(Printing, LineOfExactly78Columns) {
  const std::string a(36, 'a');
  const std::string b(36, 'b');
  EXPECT_EQ(print(bars_named({a, b})), " " + std::string(78, ' ') + "\n" +   //
                                           std::string(79, ' ') + "\n" +     //
                                           std::string(80, ' ') + "\n" +     //
                                           "| " + a + " | " + b + " | \n" +  //
                                           std::string(79, ' ') + "\n" +     //
                                           "\n");
}

TEST(Printing, LineOf79ColumnsBreaks) {
  const std::string a(36, 'a');
  const std::string b(37, 'b');
  EXPECT_EQ(print(bars_named({a, b})),
            " " + std::string(39, ' ') + "\n" + std::string(40, ' ') + "\n" + std::string(41, ' ') +
                "\n" + "| " + a + " | \n" + std::string(40, ' ') + "\n\n" + " " +
                std::string(40, ' ') + "\n" + std::string(41, ' ') + "\n" + std::string(42, ' ') +
                "\n" + "| " + b + " | \n" + std::string(41, ' ') + "\n\n");
}

TEST(Printing, EachLineIsHandedOverAsOneBlock) {
  // Three lines: the over-wide bar stands alone between the two others.
  std::vector<std::string> blocks;
  print_layout(bars_named({"C", std::string(90, 'w'), "F"}),
               [&](const std::string& block) { blocks.push_back(block); });
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0], "     \n     \n      \n| C | \n     \n\n");
  EXPECT_EQ(blocks[2], "     \n     \n      \n| F | \n     \n\n");
  blocks.clear();
  print_layout(Layout{}, [&](const std::string& block) { blocks.push_back(block); });
  EXPECT_TRUE(blocks.empty());
}

TEST(Printing, OverWideBarStandsOnALineOfItsOwn) {
  const std::string wide(90, 'w');
  const std::string text = print(bars_named({"C", wide, "F"}));
  EXPECT_EQ(text,
            "     \n     \n      \n| C | \n     \n\n"
            " " +
                std::string(93, ' ') + "\n" + std::string(94, ' ') + "\n" + std::string(95, ' ') +
                "\n| " + wide + " | \n" + std::string(94, ' ') + "\n\n" +
                "     \n     \n      \n| F | \n     \n\n");
}

TEST(Printing, ArrowAndBracketCarriedAcrossALineBreak) {
  // Four one-slot bars of width 23: three fill a line (69), the fourth breaks.
  const std::string a(20, 'a');
  const std::string b(20, 'b');
  const std::string c(20, 'c');
  const std::string d(20, 'd');
  Layout l = bars_named({a, b, c, d});
  l.arrows[2] = SlotArrow{ArrowStyle::Solid, 3};
  l.brackets[1] = SlotBracket{BracketKind::Dom, 3};
  const std::string blank20(20, ' ');
  EXPECT_EQ(print(l),
            // first line
            " " + std::string(69, ' ') + "\n" +                //
                std::string(2 + 23 + 23 + 20, ' ') + "--\n" +  //
                std::string(71, ' ') + "\n" +                  //
                "| " + a + " | " + b + " | " + c + " | \n" +   //
                std::string(2 + 23, ' ') + "\\" + std::string(19 + 3 + 20 + 2, '_') + "\n" + "\n" +
                // second line
                " " + std::string(23, ' ') + "\n" +   //
                "->" + std::string(22, ' ') + "\n" +  //
                std::string(25, ' ') + "\n" +         //
                "| " + d + " | \n" +                  //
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
  for (const Case& c : cases) {
    std::string text;
    const std::optional<SlotArrow> carried = SlotArrow{c.style, c.target};
    const std::optional<SlotArrow> left =
        print_arrows_row(text, {std::nullopt, std::nullopt, std::nullopt}, carried, LineSpan{1, 1},
                         {2, 2, 2}, {3, 3, 3});
    EXPECT_EQ(text.substr(0, c.prefix.size()), c.prefix);
    EXPECT_EQ(left.has_value(), c.still_open);
  }
  // A Sub bracket carried over is drawn with dots and closed at its V.
  std::string text;
  const std::optional<SlotBracket> left =
      print_brackets_row(text, {std::nullopt, std::nullopt, std::nullopt},
                         SlotBracket{BracketKind::Sub, 2}, LineSpan{1, 2}, {2, 2, 2}, {1, 1, 3});
  EXPECT_EQ(text, "...../   \n");
  EXPECT_FALSE(left.has_value());
}

TEST(Printing, KeyNameAsWideAsItsColumnShiftsTheKeysRow) {
  Layout l = bars_named({"Ebm", "Ab7"});
  l.chords[0].label = "Im";
  l.keys[0] = "Ebm";
  l.keys[1] = "Db";
  EXPECT_EQ(print(l), " Ebm:   Db:   \n" + std::string(13, ' ') + "\n" +  //
                          "  Im" + std::string(10, ' ') + "\n" +          //
                          "| Ebm | Ab7 | \n" + std::string(13, ' ') + "\n\n");
}

TEST(Printing, EmptyRowsPrintNothing) { EXPECT_EQ(print(Layout{}), ""); }

}  // namespace
}  // namespace sorvo::render
