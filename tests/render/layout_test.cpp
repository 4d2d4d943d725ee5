#include "render/layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/render_fixtures.h"
#include "support/failure_message.h"
#include "theory/errors.h"

namespace sorvo::render {
namespace {

using namespace fixtures;
using sorvo::testing::failure_message;

TEST(Layout, FirstExampleRows) {
  const std::vector<AnnotatedRegion> regions = first_example();
  const Layout l = lay_out(regions);
  EXPECT_EQ(names(l.slots), "Dm7 G7 C A7 Dm7 G7");
  EXPECT_EQ(labels(l.slots), "IIm7 V7 IMaj V7/II IIm7 V7");
  EXPECT_EQ(bar_starts(l.slots), (std::vector<bool>{true, false, true, true, true, false}));
  using A = SlotArrow;
  EXPECT_EQ(l.arrows,
            (std::vector<std::optional<A>>{std::nullopt, A{ArrowStyle::Solid, 2}, std::nullopt,
                                           A{ArrowStyle::Solid, 4}, std::nullopt, std::nullopt}));
  EXPECT_EQ(l.keys, (std::vector<SlotKey>{{0, key("C")}}));
  EXPECT_EQ(l.brackets,
            (std::vector<SlotBracket>{{BracketKind::Dom, 0, 1}, {BracketKind::Dom, 4, 5}}));
}

TEST(Layout, PassingChordArrowsAndContinuationPieces) {
  const std::vector<AnnotatedRegion> regions = second_example();
  const Layout l = lay_out(regions);
  EXPECT_EQ(names(l.slots), "Dm7 / G7 Db7 CMaj7");
  EXPECT_EQ(labels(l.slots), "IIm7 / V7 subV7 IMaj");
  EXPECT_EQ(bar_starts(l.slots), (std::vector<bool>{true, false, false, false, true}));
  // The passing chord's own SubResolve is drawn as the second leg.
  using A = SlotArrow;
  EXPECT_EQ(l.arrows,
            (std::vector<std::optional<A>>{std::nullopt, std::nullopt, A{ArrowStyle::ToPassing, 3},
                                           A{ArrowStyle::FromPassing, 4}, std::nullopt}));
  EXPECT_EQ(l.brackets, (std::vector<SlotBracket>{{BracketKind::Dom, 0, 2}}));
}

TEST(Layout, ArrowStylesAndTargets) {
  const std::vector<AnnotatedChord> substitute = {annotated(0, 2, "Ab7", "", arrow::SubResolve{4}),
                                                  annotated(2, 2, "C"), annotated(4, 4, "C")};
  EXPECT_EQ(slot_arrows(grid_of(pieces_of(substitute)))[0], (SlotArrow{ArrowStyle::Dotted, 2}));

  // A chord split into pieces keeps its arrow on its first piece only.
  const std::vector<AnnotatedChord> held = {annotated(0, 6, "G7", "", arrow::Resolve{6}),
                                            annotated(6, 2, "C")};
  EXPECT_EQ(slot_arrows(grid_of(pieces_of(held))),
            (std::vector<std::optional<SlotArrow>>{SlotArrow{ArrowStyle::Solid, 2}, std::nullopt,
                                                   std::nullopt}));
}

TEST(Layout, PassingChordOfNoDurationDrawsNoSecondLeg) {
  // The passing chord shares beat 2 with the resolution, so both times map to
  // the resolution's slot; a leg from that slot to itself would never end.
  const std::vector<AnnotatedChord> chords = {annotated(0, 2, "G7", "", arrow::PassResolve{2, 2}),
                                              annotated(2, 0, "Db7", "", arrow::SubResolve{2}),
                                              annotated(2, 2, "C")};
  Grid grid = grid_of(pieces_of(chords));
  std::vector<std::optional<SlotArrow>> arrows = slot_arrows(grid);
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
  const std::vector<AnnotatedChord> chords = chords_lasting({2, 2, 4, 4});
  const Grid grid = grid_of(pieces_of(chords));
  // A region of no duration starts where F starts: F is drawn.
  const std::vector<AnnotatedRegion> regions = {{key("C"), {chord(0, 4, "C")}},
                                                {key("A"), {chord(4, 0, "A")}},
                                                {key("F"), {chord(4, 8, "F")}}};
  EXPECT_EQ(slot_keys(regions, grid), (std::vector<SlotKey>{{0, key("C")}, {2, key("F")}}));
  EXPECT_EQ(slot_brackets({{BracketKind::Sub, 0, 2}, {BracketKind::Dom, 4, 8}}, grid),
            (std::vector<SlotBracket>{{BracketKind::Sub, 0, 1}, {BracketKind::Dom, 2, 3}}));
  EXPECT_EQ(slot_brackets({{BracketKind::Sub, 4, 8}, {BracketKind::Dom, 4, 8}}, grid),
            (std::vector<SlotBracket>{{BracketKind::Dom, 2, 3}}));
  EXPECT_EQ(slot_brackets({{BracketKind::Dom, 4, 8}, {BracketKind::Sub, 0, 2}}, grid),
            (std::vector<SlotBracket>{{BracketKind::Sub, 0, 1}, {BracketKind::Dom, 2, 3}}));
  // Whatever points past the grid, into a dropped unfinished bar, is left out.
  EXPECT_EQ(slot_keys({{key("C"), {chord(0, 12, "C")}}, {key("G"), {chord(12, 4, "G")}}}, grid),
            (std::vector<SlotKey>{{0, key("C")}}));
  EXPECT_TRUE(slot_brackets({{BracketKind::Dom, 8, 12}}, grid).empty());
  EXPECT_THROW(slot_keys({{key("C"), {chord(0, 4, "C")}}, {key("F"), {}}}, grid), Not_found);
}

TEST(Layout, WhatPointsIntoTheDroppedLastBarIsLeftOut) {
  // 15 beats: the C at beat 12 lies in the unfinished last bar, and so do the
  // key region and the arrow's target there.
  const std::vector<AnnotatedRegion> regions = {
      {key("C"), {chord(0, 8, "C", "IMaj"), chord(8, 4, "G7", "V7", arrow::Resolve{12})}},
      {key("F"), {chord(12, 3, "F", "IMaj")}}};
  const Layout layout = lay_out(regions);
  EXPECT_EQ(layout.arrows, (std::vector<std::optional<SlotArrow>>(3)));
  EXPECT_EQ(layout.keys, (std::vector<SlotKey>{{0, key("C")}}));

  // Through a passing chord: only the legs whose ends have slots are drawn.
  const std::vector<AnnotatedChord> chords = {annotated(0, 2, "G7", "", arrow::PassResolve{4, 6}),
                                              annotated(2, 1, "G7", "", arrow::PassResolve{3, 4}),
                                              annotated(3, 1, "Db7")};
  const Grid grid = {{0, &chords[0]}, {2, &chords[1]}, {3, &chords[2]}};
  EXPECT_EQ(slot_arrows(grid), (std::vector<std::optional<SlotArrow>>{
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
