#include "render/layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/render_fixtures.h"

namespace sorvo::render {
namespace {

using namespace fixtures;

TEST(Layout, FirstExampleRows) {
  const AnalysedChart chart = first_example();
  const Layout l = lay_out(chart);
  EXPECT_EQ(names(l.slots), "Dm7 G7 C A7 Dm7 G7");
  EXPECT_EQ(labels(l.slots), "IIm7 V7 IMaj V7/II IIm7 V7");
  EXPECT_EQ(bar_starts(l.slots), (std::vector<bool>{true, false, true, true, true, false}));
  using A = SlotArrow;
  EXPECT_EQ(l.arrows,
            (std::vector<std::optional<A>>{std::nullopt, A{ArrowStyle::Solid, 2}, std::nullopt,
                                           A{ArrowStyle::Solid, 4}, std::nullopt, std::nullopt}));
  EXPECT_EQ(l.keys, (std::vector<SlotKey>{{0, key("C")}}));
  EXPECT_EQ(l.brackets,
            (std::vector<SlotBracket>{{false, 0, 1}, {false, 4, 5}}));
}

TEST(Layout, PassingChordArrowsAndContinuationPieces) {
  const AnalysedChart chart = second_example();
  const Layout l = lay_out(chart);
  EXPECT_EQ(names(l.slots), "Dm7 / G7 Db7 CMaj7");
  EXPECT_EQ(labels(l.slots), "IIm7 / V7 subV7 IMaj");
  EXPECT_EQ(bar_starts(l.slots), (std::vector<bool>{true, false, false, false, true}));
  // The passing chord's own SubResolve is drawn as the second leg.
  using A = SlotArrow;
  EXPECT_EQ(l.arrows,
            (std::vector<std::optional<A>>{std::nullopt, std::nullopt, A{ArrowStyle::ToPassing, 3},
                                           A{ArrowStyle::FromPassing, 4}, std::nullopt}));
  EXPECT_EQ(l.brackets, (std::vector<SlotBracket>{{false, 0, 2}}));
}

TEST(Layout, ArrowStylesAndTargets) {
  const AnalysedChart tritone =
      chart_of({analysed(0, 2, "Ab7", "", substitute(2)), analysed(2, 2, "C"), analysed(4, 4, "C")});
  EXPECT_EQ(slot_arrows(tritone, grid_of(pieces_of(tritone.chords)))[0], (SlotArrow{ArrowStyle::Dotted, 2}));

  // A chord split into pieces keeps its arrow on its first piece only.
  const AnalysedChart held = chart_of({analysed(0, 6, "G7", "", resolve(1)), analysed(6, 2, "C")});
  EXPECT_EQ(slot_arrows(held, grid_of(pieces_of(held.chords))),
            (std::vector<std::optional<SlotArrow>>{SlotArrow{ArrowStyle::Solid, 2}, std::nullopt,
                                                   std::nullopt}));
}

TEST(Layout, PassingChordOfNoDurationDrawsNoSecondLeg) {
  // The passing chord shares beat 2 with the resolution, so both times map to
  // the resolution's slot; a leg from that slot to itself would never end.
  const AnalysedChart chart = chart_of({analysed(0, 2, "G7", "", through(1, 2)),
                                        analysed(2, 0, "Db7", "", substitute(2)), analysed(2, 2, "C")});
  Grid grid = grid_of(pieces_of(chart.chords));
  std::vector<std::optional<SlotArrow>> arrows = slot_arrows(chart, grid);
  EXPECT_EQ(arrows, (std::vector<std::optional<SlotArrow>>{SlotArrow{ArrowStyle::ToPassing, 2},
                                                           SlotArrow{ArrowStyle::Dotted, 2},
                                                           std::nullopt}));
  const Layout l{std::move(grid), std::move(arrows), {}, {}};
  EXPECT_EQ(print(l), " " + std::string(13, ' ') + "\n" +  //
                          "    -------   \n" +             //
                          std::string(15, ' ') + "\n" +    //
                          "| G7 Db7   C | \n" +            //
                          std::string(14, ' ') + "\n\n");
}

TEST(Layout, KeysAndBracketsAtTheirSlots) {
  const std::vector<AnalysedChord> chords = chords_lasting({2, 2, 4, 4});
  const Grid grid = grid_of(pieces_of(chords));
  // A region of no duration starts where F starts: F is drawn.
  const AnalysedChart regions = flat({{key("C"), {chord(0, 4, "C")}},
                                      {key("A"), {chord(4, 0, "A")}},
                                      {key("F"), {chord(4, 8, "F")}}});
  EXPECT_EQ(slot_keys(regions, grid), (std::vector<SlotKey>{{0, key("C")}, {2, key("F")}}));
  EXPECT_EQ(slot_brackets({{true, 0, 2}, {false, 4, 8}}, grid),
            (std::vector<SlotBracket>{{true, 0, 1}, {false, 2, 3}}));
  EXPECT_EQ(slot_brackets({{true, 4, 8}, {false, 4, 8}}, grid),
            (std::vector<SlotBracket>{{false, 2, 3}}));
  EXPECT_EQ(slot_brackets({{false, 4, 8}, {true, 0, 2}}, grid),
            (std::vector<SlotBracket>{{true, 0, 1}, {false, 2, 3}}));
  // Whatever points past the grid, into a dropped unfinished bar, is left out.
  EXPECT_EQ(slot_keys(flat({{key("C"), {chord(0, 12, "C")}}, {key("G"), {chord(12, 4, "G")}}}), grid),
            (std::vector<SlotKey>{{0, key("C")}}));
  EXPECT_TRUE(slot_brackets({{false, 8, 12}}, grid).empty());
}

TEST(Layout, WhatPointsIntoTheDroppedLastBarIsLeftOut) {
  // 15 beats: the C at beat 12 lies in the unfinished last bar, and so do the
  // key region and the arrow's target there.
  const AnalysedChart chart =
      flat({{key("C"), {chord(0, 8, "C", "IMaj"), chord(8, 4, "G7", "V7", timed_arrow::Resolve{12})}},
            {key("F"), {chord(12, 3, "F", "IMaj")}}});
  const Layout layout = lay_out(chart);
  EXPECT_EQ(layout.arrows, (std::vector<std::optional<SlotArrow>>(3)));
  EXPECT_EQ(layout.keys, (std::vector<SlotKey>{{0, key("C")}}));

  // Through a passing chord: only the legs whose ends have slots are drawn.
  const AnalysedChart passing =
      chart_of({analysed(0, 2, "G7", "", through(3, 4)), analysed(2, 1, "G7", "", through(2, 3)),
                analysed(3, 1, "Db7"), analysed(4, 2, "C"), analysed(6, 2, "C")});
  const Grid grid = {{0, &passing.chords[0]}, {2, &passing.chords[1]}, {3, &passing.chords[2]}};
  EXPECT_EQ(slot_arrows(passing, grid), (std::vector<std::optional<SlotArrow>>{
                                   std::nullopt, SlotArrow{ArrowStyle::ToPassing, 2}, std::nullopt}));
}

}  // namespace
}  // namespace sorvo::render
