/*
 * Checks how analysed chords become the slots of the time grid. grid_of cuts pieces at four-beat
 * bar lines and splits each bar into pieces of its greatest common duration. Only the first piece
 * of a chord keeps that chord, and an unfinished last bar is dropped. slot_at finds a slot by the
 * beat it starts on, and time_grid and brackets_of are checked on a flattened two-region chart.
 */
#include "render/time_grid.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "render/render_fixtures.h"

namespace sorvo::render {
namespace {

using namespace fixtures;

TEST(Grid, ChordsAreCutAtBarLinesAndOnlyTheFirstPieceKeepsItsChord) {
  // C lasts 6 beats and crosses the bar line at 4. Its piece from 4 to 6 becomes a continuation
  // with a null chord, and F fills beats 6 to 8.
  const std::vector<AnalysedChord> chords = {analysed(0, 6, "C", "IMaj", resolve(1)), analysed(6, 2, "F")};
  const Grid cut = grid_of(pieces_of(chords));
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[0].start, 0);
  EXPECT_EQ(label(cut[0].chord->reading), "IMaj");
  EXPECT_EQ(cut[1], (Slot{4, nullptr}));
  EXPECT_EQ(cut[2].start, 6);
  EXPECT_EQ(names(cut), "C / F");

  // From beat 2 a 4-beat chord splits 2 + 2, and a 10-beat one from beat 0 4 + 4 + 2.
  EXPECT_EQ(starts(grid_of(pieces_of(chords_lasting({2, 4, 2})))), (std::vector<int>{0, 2, 4, 6}));
  const std::vector<AnalysedChord> long_one = chords_lasting({10, 2});
  // The 10-beat A covers bars 0-4 and 4-8 whole. The bar 8-12 holds A's last 2 beats and B's 2, so
  // its pieces last 2 and B starts at 10.
  EXPECT_EQ(letters(grid_of(pieces_of(long_one))), "A / / B");
  EXPECT_EQ(starts(grid_of(pieces_of(long_one))), (std::vector<int>{0, 4, 8, 10}));
}

TEST(Grid, EachBarIsCutIntoPiecesOfItsGreatestCommonDuration) {
  struct Case {
    std::vector<int> bar;
    std::string letters;
    std::vector<int> starts;  // one piece every greatest common duration
  };
  // With {3, 1} the common duration is 1, so A spans three slots. With {0, 4} the zero-length
  // chord gets its own slot at beat 0 beside the bar's 4-beat piece.
  const Case cases[] = {
      {{2, 2}, "A B", {0, 2}},
      {{4}, "A", {0}},
      {{1, 1, 1, 1}, "A B C D", {0, 1, 2, 3}},
      {{3, 1}, "A / / B", {0, 1, 2, 3}},
      {{2, 1, 1}, "A / B C", {0, 1, 2, 3}},
      {{0, 4}, "A B", {0, 0}},
      {{1, 2, 1}, "A B / C", {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    const std::vector<AnalysedChord> chords = chords_lasting(c.bar);
    const Grid grid = grid_of(pieces_of(chords));
    EXPECT_EQ(letters(grid), c.letters);
    EXPECT_EQ(starts(grid), c.starts);
  }
}

TEST(Grid, ThreeFourBarsAreRegroupedIntoFourBeatBars) {
  // Eight 3-beat bars are 24 beats: six grid bars.
  const std::vector<AnalysedChord> chords = chords_lasting({3, 3, 3, 3, 3, 3, 3, 3});
  const Grid grid = grid_of(pieces_of(chords));
  // B starts at beat 3 and crosses the bar line at 4. The first bar is A / / B in single beats,
  // the second is B's rest and C in two-beat pieces, the third is C's last beat and D, and so on
  // through H, filling beats 0 to 24.
  EXPECT_EQ(letters(grid), "A / / B / C / D / / E / / F / G / H / /");
  int bars = 0;
  for (bool starts : bar_starts(grid)) bars += starts ? 1 : 0;
  EXPECT_EQ(bars, 6);
}

TEST(Grid, AnUnfinishedLastBarGetsNoSlot) {
  // The last bar of {4, 4, 4, 3} ends at beat 15, short of 16, and that of {4, 2, 1} at 7, short
  // of 8, so neither gets a slot.
  EXPECT_EQ(letters(grid_of(pieces_of(chords_lasting({4, 4, 4, 3})))), "A B C");
  EXPECT_EQ(letters(grid_of(pieces_of(chords_lasting({4, 2, 1})))), "A");
  EXPECT_TRUE(grid_of(pieces_of(chords_lasting({3}))).empty());
  EXPECT_TRUE(grid_of({}).empty());
  // However many chords of no duration wait in it.
  EXPECT_EQ(letters(grid_of(pieces_of(chords_lasting({4, 0, 0, 0, 0})))), "A");
}

TEST(Grid, SlotAtPointsAtTheLaterOfTwoSlotsStartingTogether) {
  const std::vector<AnalysedChord> chords = chords_lasting({0, 2, 2});
  const Grid grid = grid_of(pieces_of(chords));
  // A and B both start at beat 0, and C at beat 2.
  ASSERT_EQ(starts(grid), (std::vector<int>{0, 0, 2}));
  EXPECT_EQ(slot_at(grid, 0), 1);
  EXPECT_EQ(slot_at(grid, 2), 2);
  // Beat 1 lies inside B's slot, but no slot starts there.
  EXPECT_EQ(slot_at(grid, 1), std::nullopt);
  EXPECT_EQ(slot_at(grid, 4), std::nullopt);
  EXPECT_EQ(slot_at(grid, -1), std::nullopt);
}

TEST(Grid, SlotAtFindsTheSameSlotWhereverTheSearchStarts) {
  // Near and far, before and after the starting slot, and past the grid.
  const std::vector<AnalysedChord> chords = chords_lasting({0, 1, 1, 0, 2, 4, 1, 1, 1, 1, 0, 4, 8});
  const Grid grid = grid_of(pieces_of(chords));
  for (int t = -1; t <= 26; ++t) {
    const std::optional<int> expected = slot_at(grid, t);
    for (std::size_t from = 0; from <= grid.size() + 1; ++from) {
      // The third argument is the slot the search starts from; the answer must not depend on it,
      // even when it lies past the grid's end.
      EXPECT_EQ(slot_at(grid, t, from), expected) << "t " << t << " from " << from;
    }
  }
  // No slot starts at half a beat.
  EXPECT_EQ(slot_at(grid, Rational::of_fraction(1, 2), 0), std::nullopt);
}

TEST(Grid, ChordsAndBracketsOfTheGroupedElements) {
  const AnalysedChart chart = flat(
      {{key("C"),
        {turnaround({chord(0, 1, "C", "IMaj"), chord(1, 1, "Ebm7", "bIIIm7"), chord(2, 1, "Dm7", "IIm7"),
                     chord(3, 1, "G7", "V7", timed_arrow::Resolve{4})})}},
       {key("F"),
        {dominant_chain({chord(4, 4, "D7", "(V7/VI)", timed_arrow::Resolve{8}),
                two_five(chord(8, 2, "Gm7"), passing_chord(chord(10, 1, "Db7", "", timed_arrow::SubResolve{11}),
                                                            chord(11, 1, "C7/E", "", timed_arrow::Resolve{12})))}),
         chord(12, 4, "F", "IMaj"), two_five(chord(16, 2, "Dm7"), chord(18, 2, "Db7"))}}});
  const Grid slots = time_grid(chart);
  // In the bar 8-12, Gm7 lasts 2 beats beside two one-beat chords, so it takes two slots: "Gm7 /".
  EXPECT_EQ(names(slots), "C Ebm7 Dm7 G7 D7 Gm7 / Db7 C7/E F Dm7 Db7");
  EXPECT_EQ(starts(slots), (std::vector<int>{0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 16, 18}));
  EXPECT_EQ(label(slots[3].chord->reading), "V7");
  // A II-V's bracket closes at its V, past a passing chord; a V that is not
  // a fifth below the II (spelling aside) is a substitute's.
  const bool solid = false;
  // Brackets are given by the beats of their II and V. Gm7 to C7/E spans 8 to 11 across the
  // passing Db7, while Dm7 to Db7 in F is a substitute's.
  EXPECT_EQ(brackets_of(chart), (std::vector<Bracket>{{solid, 8, 11}, {true, 16, 18}}));
  EXPECT_EQ(brackets_of(flat({{key("E"), {two_five(chord(0, 2, "C#m7b5"), chord(2, 2, "F#7")),
                                          two_five(chord(4, 2, "Dbm7"), chord(6, 2, "F#7"))}}})),
            (std::vector<Bracket>{{solid, 0, 2}, {solid, 4, 6}}));
}

}  // namespace
}  // namespace sorvo::render
