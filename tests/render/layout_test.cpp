#include "render/layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "render/render_fixtures.h"
#include "support/failure_message.h"

namespace sorvo::render {
namespace {

using namespace fixtures;
using sorvo::testing::failure_message;

TEST(Layout, FirstExampleRows) {
  const Layout l = lay_out(first_example());
  EXPECT_EQ(l.chords, (std::vector<ChordText>{{"Dm7", "IIm7"},
                                              {"G7", "V7"},
                                              {"C", "IMaj"},
                                              {"A7", "V7/II"},
                                              {"Dm7", "IIm7"},
                                              {"G7", "V7"}}));
  EXPECT_EQ(l.barlines, (std::vector<bool>{true, false, true, true, true, false}));
  using A = SlotArrow;
  EXPECT_EQ(l.arrows,
            (std::vector<std::optional<A>>{std::nullopt, A{ArrowStyle::Solid, 2}, std::nullopt,
                                           A{ArrowStyle::Solid, 4}, std::nullopt, std::nullopt}));
  EXPECT_EQ(l.keys,
            (std::vector<std::optional<std::string>>{"C", std::nullopt, std::nullopt, std::nullopt,
                                                     std::nullopt, std::nullopt}));
  using B = SlotBracket;
  EXPECT_EQ(l.brackets,
            (std::vector<std::optional<B>>{B{BracketKind::Dom, 1}, std::nullopt, std::nullopt,
                                           std::nullopt, B{BracketKind::Dom, 5}, std::nullopt}));
}

TEST(Layout, PassingChordArrowsAndContinuationPieces) {
  const Layout l = lay_out(second_example());
  EXPECT_EQ(l.chords,
            (std::vector<ChordText>{
                {"Dm7", "IIm7"}, {"/", ""}, {"G7", "V7"}, {"Db7", "subV7"}, {"CMaj7", "IMaj"}}));
  EXPECT_EQ(l.barlines, (std::vector<bool>{true, false, false, false, true}));
  // The passing chord's own SubResolve is drawn as the second leg.
  using A = SlotArrow;
  EXPECT_EQ(l.arrows,
            (std::vector<std::optional<A>>{std::nullopt, std::nullopt, A{ArrowStyle::ToPassing, 3},
                                           A{ArrowStyle::FromPassing, 4}, std::nullopt}));
  EXPECT_EQ(l.brackets[0], (SlotBracket{BracketKind::Dom, 2}));
}

TEST(Layout, ArrowStylesAndTargets) {
  Slot dominant = slot(0, 2, "Ab7");
  dominant.arrow = arrow::SubResolve{4};
  const std::vector<Slot> grid = {dominant, slot(2, 2), slot(4, 4)};
  EXPECT_EQ(slot_arrows(grid, timestamp_map(grid))[0], (SlotArrow{ArrowStyle::Dotted, 2}));

  // A chord split into pieces keeps its arrow on its first piece only.
  Slot held = slot(0, 6, "G7");
  held.arrow = arrow::Resolve{6};
  const std::vector<Slot> split =
      grid_of(std::vector<Slot>{held, slot(6, 2, "C")});
  const std::vector<std::optional<SlotArrow>> arrows = slot_arrows(split, timestamp_map(split));
  EXPECT_EQ(arrows, (std::vector<std::optional<SlotArrow>>{SlotArrow{ArrowStyle::Solid, 2},
                                                           std::nullopt, std::nullopt}));
}

TEST(Layout, PassingChordOfNoDurationDrawsNoSecondLeg) {
  // The passing chord shares beat 2 with the resolution, so both times map to
  // the resolution's slot; a leg from that slot to itself would never end.
  Slot dominant = slot(0, 2, "G7");
  dominant.arrow = arrow::PassResolve{2, 2};
  Slot passing = slot(2, 0, "Db7");
  passing.arrow = arrow::SubResolve{2};
  const std::vector<Slot> grid = grid_of(std::vector<Slot>{dominant, passing, slot(2, 2, "C")});
  const std::vector<std::optional<SlotArrow>> arrows = slot_arrows(grid, timestamp_map(grid));
  EXPECT_EQ(arrows, (std::vector<std::optional<SlotArrow>>{SlotArrow{ArrowStyle::ToPassing, 2},
                                                           SlotArrow{ArrowStyle::Dotted, 2},
                                                           std::nullopt}));
  Layout l = bars_named({"G7", "Db7", "C"});
  l.barlines = bar_starts(grid);
  l.arrows = arrows;
  EXPECT_EQ(print(l), " " + std::string(13, ' ') + "\n" +  //
                          "    -------   \n" +             //
                          std::string(15, ' ') + "\n" +    //
                          "| G7 Db7   C | \n" +            //
                          std::string(14, ' ') + "\n\n");
}

TEST(Layout, KeysAndBracketsAtTheirSlots) {
  const std::vector<Slot> grid = grid_of(slots_lasting({2, 2, 4, 4}));
  const TimestampMap map = timestamp_map(grid);
  EXPECT_EQ(slot_keys({{"C", 0}, {"Am", 4}, {"F", 4}}, map, 4),
            (std::vector<std::optional<std::string>>{"C", std::nullopt, "F", std::nullopt}));
  EXPECT_EQ(
      slot_brackets({{BracketKind::Sub, 0, 2}, {BracketKind::Dom, 4, 8}}, map, 4),
      (std::vector<std::optional<SlotBracket>>{SlotBracket{BracketKind::Sub, 1}, std::nullopt,
                                               SlotBracket{BracketKind::Dom, 3}, std::nullopt}));
  // Whatever points past the grid, into a dropped unfinished bar, is left out.
  EXPECT_EQ(
      slot_keys({{"C", 0}, {"G", 12}}, map, 4),
      (std::vector<std::optional<std::string>>{"C", std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(slot_brackets({{BracketKind::Dom, 8, 12}}, map, 4),
            (std::vector<std::optional<SlotBracket>>(4)));
}

TEST(Layout, WhatPointsIntoTheDroppedLastBarIsLeftOut) {
  // 15 beats: the C at beat 12 lies in the unfinished last bar, and so do the
  // key region and the arrow's target there.
  const std::vector<AnnotatedRegion> regions = {
      {key("C"), {chord(0, 8, "C", "IMaj"), chord(8, 4, "G7", "V7", arrow::Resolve{12})}},
      {key("F"), {chord(12, 3, "F", "IMaj")}}};
  const Layout layout = lay_out(regions);
  EXPECT_EQ(layout.arrows, (std::vector<std::optional<SlotArrow>>(3)));
  EXPECT_EQ(layout.keys,
            (std::vector<std::optional<std::string>>{"C", std::nullopt, std::nullopt}));

  // Through a passing chord: only the legs whose ends have slots are drawn.
  Slot to_passing_there = slot(0, 2, "G7");
  to_passing_there.arrow = arrow::PassResolve{4, 6};
  Slot to_target_there = slot(2, 1, "G7");
  to_target_there.arrow = arrow::PassResolve{3, 4};
  const std::vector<Slot> grid = {to_passing_there, to_target_there, slot(3, 1, "Db7")};
  EXPECT_EQ(slot_arrows(grid, timestamp_map(grid)),
            (std::vector<std::optional<SlotArrow>>{
                std::nullopt, SlotArrow{ArrowStyle::ToPassing, 2}, std::nullopt}));
}

TEST(Layout, ChartShorterThanOneBarFails) {
  const std::string message = "Chart is shorter than one 4-beat bar";
  EXPECT_EQ(failure_message([] { lay_out({}); }), message);
  EXPECT_EQ(failure_message([] { lay_out({{key("C"), {}}}); }), message);
  EXPECT_EQ(failure_message([] { lay_out({{key("C"), {chord(0, 3, "C", "IMaj")}}}); }), message);
}

}  // namespace
}  // namespace sorvo::render
