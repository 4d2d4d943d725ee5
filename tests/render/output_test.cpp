/*
 * Checks the text rendering of an analysed chart, step by step. Nested annotated elements are
 * flattened into one slot per chord, cut at 4-beat bar lines, and each bar is split into equal
 * pieces, with "/" for continued chords. A timestamp map then turns beat times into slot indexes,
 * which is how the arrows, key names and brackets of each slot are placed. dvi_output gathers
 * these rows into a Layout, and text_output prints the Layout as lines of bars of up to 78
 * columns. The later tests feed hand-built rows straight to the printing steps, bypassing the
 * analysis.
 */
#include "render/output.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/failure_message.h"
#include "theory/utils.h"

namespace sorvo::output {
namespace {

using testing::failure_message;

// ---- Building blocks -----------------------------------------------------

AnnotatedElement chord(int t, int d, const char* symbol, std::string label = "",
             Arrow arrow = arrow::NoArrow{}) {
  // Times and durations are in beats; the slot has no label and no arrow unless they are given.
  return AnnotatedElement::Chord{AnnotatedChord{t, d, Chord::of_string(symbol), std::move(label), arrow}};
}
// These four wrappers nest elements the way the analysis groups them: a two-five pair, a passing
// chord before its target, a dominant chain and a turnaround.
AnnotatedElement twofive(AnnotatedElement two, AnnotatedElement five) { return AnnotatedElement::TwoFive{two, five}; }
AnnotatedElement passthru(AnnotatedElement passing, AnnotatedElement target) { return AnnotatedElement::PassingChord{passing, target}; }
AnnotatedElement extdom(std::vector<AnnotatedElement> members) { return AnnotatedElement::DominantChain{members}; }
AnnotatedElement turnaround(std::vector<AnnotatedElement> members) { return AnnotatedElement::Turnaround{members}; }

// A slot with no label and no arrow, named X unless a name is given.
Slot slot(int t, int d, std::string name = "X") {
  return Slot{t, d, std::move(name), "", arrow::NoArrow{}};
}
// Slots of the given durations one after another from beat 0, named A, B, ...
std::vector<Slot> slots_of(const std::vector<int>& durations) {
  std::vector<Slot> slots;
  int t = 0;
  for (int d : durations) {
    // Names come from the slot's index, so {2, 4, 2} gives A at beat 0, B at beat 2 and C at beat
    // 6.
    slots.push_back(slot(t, d, std::string(1, static_cast<char>('A' + slots.size()))));
    t += d;
  }
  return slots;
}
std::string names(const std::vector<Slot>& slots) {
  std::string text;
  for (const Slot& s : slots) text += (text.empty() ? "" : " ") + s.name;
  return text;
}
std::vector<int> durations(const std::vector<Slot>& slots) {
  std::vector<int> ds;
  // Durations here are whole numbers of beats, so the integer value is exact.
  for (const Slot& s : slots) ds.push_back(static_cast<int>(s.d.to_int()));
  return ds;
}

// Prints the Layout's five rows in the order text_output takes them.
std::string print(const Layout& l) {
  return text_output(l.chords, l.barlines, l.arrows, l.keys, l.brackets);
}

// A layout of whole-bar slots with the given names, each a bar of its own,
// without keys, arrows or brackets.
Layout bars_named(const std::vector<std::string>& bar_names) {
  // Every row gets one entry per bar, so all rows stay the same length. Each name starts a bar and
  // has an empty label, and the arrow, key and bracket rows start out empty.
  Layout l;
  for (const std::string& name : bar_names) {
    l.chords.push_back(ChordText{name, ""});
    l.barlines.push_back(true);
  }
  const std::size_t n = bar_names.size();
  l.arrows.resize(n);
  l.keys.resize(n);
  l.brackets.resize(n);
  return l;
}

// Every key built here has false as its second field.
Key key(const char* tonic) { return Key{Note::of_string(tonic), false}; }

// | Dm7 G7 | C | A7 | Dm7 G7 | in C.
std::vector<AnnotatedRegion> first_example() {
  // Arrow targets are beat times: G7's Resolve{4} points at the C, and A7's Resolve{12} points at
  // the second Dm7.
  return {{key("C"),
           {twofive(chord(0, 2, "Dm7", "IIm7"), chord(2, 2, "G7", "V7", arrow::Resolve{4})),
            chord(4, 4, "C", "IMaj"), chord(8, 4, "A7", "V7/II", arrow::Resolve{12}),
            twofive(chord(12, 2, "Dm7", "IIm7"), chord(14, 2, "G7", "V7"))}}};
}

// | Dm7 G7 Db7 | CMaj7 |, G7 reaching CMaj7 through the passing Db7.
std::vector<AnnotatedRegion> second_example() {
  // PassResolve{3, 4} names beat 3 for the passing Db7 and beat 4 for CMaj7.
  return {{key("C"),
           {twofive(chord(0, 2, "Dm7", "IIm7"), chord(2, 1, "G7", "V7", arrow::PassResolve{3, 4})),
            passthru(chord(3, 1, "Db7", "subV7", arrow::SubResolve{4}),
                     chord(4, 4, "CMaj7", "IMaj"))}}};
}

// ---- The time grid -------------------------------------------------------

TEST(Grid, ChordsAreCutAtBarLinesAndOnlyTheFirstPieceKeepsItsReading) {
  Slot six = slot(0, 6, "C");
  six.label = "IMaj";
  six.arrow = arrow::Resolve{6};
  // The six-beat C crosses the bar line at beat 4, so it is cut into 4 + 2 beats.
  const std::vector<Slot> cut = bar_partition({six, slot(6, 2, "F")});
  ASSERT_EQ(cut.size(), 3u);
  // Only the first piece keeps the chord's label and arrow; the continuation is named "/" and
  // carries neither.
  EXPECT_EQ(cut[0], (Slot{0, 4, "C", "IMaj", arrow::Resolve{6}}));
  EXPECT_EQ(cut[1], (Slot{4, 2, "/", "", arrow::NoArrow{}}));
  EXPECT_EQ(cut[2], slot(6, 2, "F"));

  // From beat 2 a 4-beat chord splits 2 + 2, and a 10-beat one from beat 0 4 + 4 + 2.
  EXPECT_EQ(durations(bar_partition(slots_of({2, 4, 2}))), (std::vector<int>{2, 2, 2, 2}));
  // A fills beats 0 to 10, cut into bars as 4 + 4 + 2, and B takes the last two beats.
  EXPECT_EQ(names(bar_partition(slots_of({10, 2}))), "A / / B");
  EXPECT_EQ(durations(bar_partition(slots_of({10, 2}))), (std::vector<int>{4, 4, 2, 2}));
}

TEST(Grid, EachBarIsCutIntoPiecesOfItsGreatestCommonDuration) {
  struct Case {
    std::vector<int> bar;
    int gcd;
    std::string names;
  };
  // In {3, 1} the greatest common duration is 1, so A becomes three one-beat pieces. In {0, 4} it
  // is 4, since gcd(0, 4) = 4, and the zero-length A stays as a slot of its own.
  const Case cases[] = {
      {{2, 2}, 2, "A B"},           {{4}, 4, "A"},
      {{1, 1, 1, 1}, 1, "A B C D"}, {{3, 1}, 1, "A / / B"},
      {{2, 1, 1}, 1, "A / B C"},    {{0, 4}, 4, "A B"},
      {{1, 2, 1}, 1, "A B / C"},
  };
  for (const Case& c : cases) {
    const std::vector<Slot> bar = slots_of(c.bar);
    EXPECT_EQ(gcd_of_durations(bar), c.gcd);
    const std::vector<Slot> equal = bar_equalize(bar);
    EXPECT_EQ(names(equal), c.names);
    // For a single bar, beat_equalize names the pieces the same way bar_equalize does.
    EXPECT_EQ(names(beat_equalize(bar)), c.names);
    // The pieces follow each other without gap.
    Rational t = 0;
    for (const Slot& s : equal) {
      EXPECT_EQ(s.t, t);
      t += s.d;
    }
  }
}

TEST(Grid, ThreeFourBarsAreRegroupedIntoFourBeatBars) {
  // Eight 3-beat bars are 24 beats: six grid bars.
  const std::vector<Slot> grid = beat_equalize(bar_partition(slots_of({3, 3, 3, 3, 3, 3, 3, 3})));
  EXPECT_EQ(names(grid), "A / / B / C / D / / E / / F / G / H / /");
  int bars = 0;
  // gen_barlines is true at the first slot of each bar, so counting the true entries counts the
  // bars.
  for (bool starts : gen_barlines(grid)) bars += starts ? 1 : 0;
  EXPECT_EQ(bars, 6);
}

TEST(Grid, AnUnfinishedLastBarGetsNoSlot) {
  // {4, 4, 4, 3} is 15 beats, so the 3 beats left over after beat 12 are dropped. In {4, 2, 1} the
  // 3 beats of B and C never fill the second bar.
  EXPECT_EQ(names(beat_equalize(bar_partition(slots_of({4, 4, 4, 3})))), "A B C");
  EXPECT_EQ(names(beat_equalize(bar_partition(slots_of({4, 2, 1})))), "A");
  EXPECT_TRUE(beat_equalize(bar_partition(slots_of({3}))).empty());
  EXPECT_TRUE(beat_equalize({}).empty());
}

TEST(Grid, TimestampMapPointsAtTheLaterOfTwoSlotsStartingTogether) {
  // A (zero beats) and B both start at beat 0. Beat 1 is the start of no slot, and beat 4 is only
  // where the grid ends, so neither has a slot.
  const std::vector<Slot> grid = beat_equalize(slots_of({0, 2, 2}));
  ASSERT_EQ(durations(grid), (std::vector<int>{0, 2, 2}));
  const TimestampMap map = timestamp_map(grid);
  EXPECT_EQ(slot_at(map, 0), 1);
  EXPECT_EQ(slot_at(map, 2), 2);
  EXPECT_EQ(slot_at(map, 1), std::nullopt);
  EXPECT_EQ(slot_at(map, 4), std::nullopt);
}

TEST(Grid, ElementsFlattenIntoSlotsInTimeOrder) {
  const std::vector<AnnotatedRegion> regions = {
      {key("C"),
       {turnaround({chord(0, 1, "C", "IMaj"), chord(1, 1, "Ebm7", "bIIIm7"),
                    chord(2, 1, "Dm7", "IIm7"), chord(3, 1, "G7", "V7", arrow::Resolve{4})})}},
      {key("F"),
       {extdom(
            {chord(4, 4, "D7", "(V7/VI)", arrow::Resolve{8}),
             twofive(chord(8, 2, "Gm7"), passthru(chord(10, 1, "Db7", "", arrow::SubResolve{11}),
                                                  chord(11, 1, "C7/E", "", arrow::Resolve{12})))}),
        chord(12, 4, "F", "IMaj")}}};
  // Each chord becomes one slot in time order, keeping its label and arrow, whatever it was nested
  // in.
  const std::vector<Slot> slots = serialize_part(regions);
  EXPECT_EQ(names(slots), "C Ebm7 Dm7 G7 D7 Gm7 Db7 C7/E F");
  EXPECT_EQ(slots[3], (Slot{3, 1, "G7", "V7", arrow::Resolve{4}}));
  EXPECT_EQ(slots[7], (Slot{11, 1, "C7/E", "", arrow::Resolve{12}}));

  // Each region gives one key center, at the start time of its first element, so F is at beat 4.
  EXPECT_EQ(key_centers(regions), (std::vector<KeyCenter>{{"C", 0}, {"F", 4}}));
  // A nested element starts where its first chord starts.
  EXPECT_EQ(start_time(regions[1].elements[0]), 4);
  EXPECT_EQ(start_time(twofive(chord(8, 2, "Gm7"), chord(10, 2, "C7"))), 8);
  EXPECT_EQ(start_time(passthru(chord(10, 1, "Db7"), chord(11, 1, "C7"))), 10);
  // An empty element list has no start time, so the call throws Not_found.
  EXPECT_THROW(start_time_ael({}), Not_found);
}

TEST(Grid, BracketsMarkEveryTwoFiveOutsideTurnarounds) {
  const auto dom = BracketKind::Dom;
  const auto sub = BracketKind::Sub;
  // The bracket runs from the II's start at beat 0 to the V's start at beat 2. With Db7 in place
  // of G7 the kind becomes Sub.
  EXPECT_EQ(output::twofive(twofive(chord(0, 2, "Dm7"), chord(2, 2, "G7"))),
            (std::vector<Bracket>{{dom, 0, 2}}));
  EXPECT_EQ(output::twofive(twofive(chord(0, 2, "Dm7"), chord(2, 2, "Db7"))),
            (std::vector<Bracket>{{sub, 0, 2}}));
  // Through a passing chord the bracket closes at the V, not at the passing chord.
  EXPECT_EQ(
      output::twofive(twofive(chord(0, 2, "Dm7"), passthru(chord(2, 2, "Ab7"), chord(4, 4, "G7")))),
      (std::vector<Bracket>{{dom, 0, 4}}));
  // Spelling does not matter, only the semitones: C# lies a fifth above F#.
  EXPECT_TRUE(is_dom_twofive(Chord::of_string("C#m7b5"), Chord::of_string("F#7")));
  EXPECT_TRUE(is_dom_twofive(Chord::of_string("Dbm7"), Chord::of_string("F#7")));
  // G lies five semitones above D, not seven, so Gm7 and D7 do not form a dominant two-five.
  EXPECT_FALSE(is_dom_twofive(Chord::of_string("Gm7"), Chord::of_string("D7")));

  const std::vector<AnnotatedRegion> regions = {
      {key("C"),
       {turnaround({chord(0, 1, "C"), chord(1, 1, "Ebm7"), chord(2, 1, "Dm7"), chord(3, 1, "G7")}),
        extdom({twofive(chord(4, 2, "Bm7"), chord(6, 2, "E7")),
                twofive(chord(8, 2, "Em7"), chord(10, 2, "A7"))}),
        chord(12, 4, "Dm7")}},
      {key("F"), {twofive(chord(16, 2, "Gm7"), chord(18, 2, "C7"))}}};
  // The turnaround's Dm7 G7 and the lone Dm7 give no bracket. The two-fives inside the dominant
  // chain and the one in the F region each give one.
  EXPECT_EQ(twofives(regions), (std::vector<Bracket>{{dom, 4, 6}, {dom, 8, 10}, {dom, 16, 18}}));
}

TEST(Grid, MisshapenTwofiveFails) {
  // Three shapes fail with this message: a passing chord as the II, a dominant chain as the V, and
  // a passing chord whose target is a chain.
  const std::string message = "Twofive contains non-Chord and non-Passthru variant";
  const AnnotatedElement dm7 = chord(0, 2, "Dm7");
  const AnnotatedElement g7 = chord(2, 2, "G7");
  EXPECT_EQ(failure_message([&] { output::twofive(twofive(passthru(dm7, g7), g7)); }), message);
  EXPECT_EQ(failure_message([&] { output::twofive(twofive(dm7, extdom({g7, g7}))); }), message);
  EXPECT_EQ(failure_message([&] {
              output::twofive(twofive(dm7, passthru(g7, extdom({g7, g7}))));
            }),
            message);
}

// ---- The layout rows -----------------------------------------------------

TEST(Layout, FirstExampleRows) {
  // Every row of the Layout has one entry per grid slot, here six.
  const Layout l = dvi_output(first_example());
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
  // A key name stands only at the slot where its region starts.
  EXPECT_EQ(l.keys,
            (std::vector<std::optional<std::string>>{"C", std::nullopt, std::nullopt, std::nullopt,
                                                     std::nullopt, std::nullopt}));
  using B = SlotBracket;
  // A bracket stands at its first slot and holds the index of the slot where it closes: Dm7 at
  // slot 0 closes at G7 at slot 1.
  EXPECT_EQ(l.brackets,
            (std::vector<std::optional<B>>{B{BracketKind::Dom, 1}, std::nullopt, std::nullopt,
                                           std::nullopt, B{BracketKind::Dom, 5}, std::nullopt}));
}

TEST(Layout, PassingChordArrowsAndContinuationPieces) {
  const Layout l = dvi_output(second_example());
  // Beats 0 to 4 hold pieces of 2, 1 and 1 beats, so the bar is cut into one-beat pieces and Dm7
  // gets a "/" continuation.
  EXPECT_EQ(l.chords,
            (std::vector<ChordText>{
                {"Dm7", "IIm7"}, {"/", ""}, {"G7", "V7"}, {"Db7", "subV7"}, {"CMaj7", "IMaj"}}));
  EXPECT_EQ(l.barlines, (std::vector<bool>{true, false, false, false, true}));
  // The passing chord's own SubResolve is drawn as the second leg.
  using A = SlotArrow;
  EXPECT_EQ(l.arrows,
            (std::vector<std::optional<A>>{std::nullopt, std::nullopt, A{ArrowStyle::ToPassing, 3},
                                           A{ArrowStyle::FromPassing, 4}, std::nullopt}));
  // The bracket closes at the G7 in slot 2, not at the passing Db7.
  EXPECT_EQ(l.brackets[0], (SlotBracket{BracketKind::Dom, 2}));
}

TEST(Layout, ArrowStylesAndTargets) {
  Slot dominant = slot(0, 2, "Ab7");
  dominant.arrow = arrow::SubResolve{4};
  const std::vector<Slot> grid = {dominant, slot(2, 2), slot(4, 4)};
  // A SubResolve is drawn dotted, and its target beat 4 maps to slot 2.
  EXPECT_EQ(gen_arrows(grid, timestamp_map(grid))[0], (SlotArrow{ArrowStyle::Dotted, 2}));

  // A chord split into pieces keeps its arrow on its first piece only.
  Slot held = slot(0, 6, "G7");
  held.arrow = arrow::Resolve{6};
  // Cutting at the bar line gives G7 for beats 0 to 4, "/" for 4 to 6 and C for 6 to 8, so
  // Resolve{6} lands on slot 2.
  const std::vector<Slot> split = beat_equalize(bar_partition({held, slot(6, 2, "C")}));
  const std::vector<std::optional<SlotArrow>> arrows = gen_arrows(split, timestamp_map(split));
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
  const std::vector<Slot> grid = beat_equalize({dominant, passing, slot(2, 2, "C")});
  const std::vector<std::optional<SlotArrow>> arrows = gen_arrows(grid, timestamp_map(grid));
  EXPECT_EQ(arrows, (std::vector<std::optional<SlotArrow>>{SlotArrow{ArrowStyle::ToPassing, 2},
                                                           SlotArrow{ArrowStyle::Dotted, 2},
                                                           std::nullopt}));
  // Only the bar lines and arrows come from the grid; the other rows stay empty.
  Layout l = bars_named({"G7", "Db7", "C"});
  l.barlines = gen_barlines(grid);
  l.arrows = arrows;
  EXPECT_EQ(print(l), " " + std::string(13, ' ') + "\n" +  //
                          "    -------   \n" +             //
                          std::string(15, ' ') + "\n" +    //
                          "| G7 Db7   C | \n" +            //
                          std::string(14, ' ') + "\n\n");
}

TEST(Layout, KeysAndBracketsAtTheirSlots) {
  // Four slots start at beats 0, 2, 4 and 8.
  const std::vector<Slot> grid = beat_equalize(slots_of({2, 2, 4, 4}));
  const TimestampMap map = timestamp_map(grid);
  // Am and F both start at beat 4, and the later entry, F, is the one shown at slot 2.
  EXPECT_EQ(gen_keys({{"C", 0}, {"Am", 4}, {"F", 4}}, map, 4),
            (std::vector<std::optional<std::string>>{"C", std::nullopt, "F", std::nullopt}));
  // The Sub bracket from beat 0 to 2 stands at slot 0 and closes at slot 1. The Dom bracket from 4
  // to 8 stands at slot 2 and closes at slot 3.
  EXPECT_EQ(
      gen_brackets({{BracketKind::Sub, 0, 2}, {BracketKind::Dom, 4, 8}}, map, 4),
      (std::vector<std::optional<SlotBracket>>{SlotBracket{BracketKind::Sub, 1}, std::nullopt,
                                               SlotBracket{BracketKind::Dom, 3}, std::nullopt}));
  // Whatever points past the grid, into a dropped unfinished bar, is left out.
  EXPECT_EQ(gen_keys({{"C", 0}, {"G", 12}}, map, 4),
            (std::vector<std::optional<std::string>>{"C", std::nullopt, std::nullopt,
                                                     std::nullopt}));
  // Beat 12 is where the grid ends, not the start of a slot, so the bracket has no closing slot
  // and is dropped.
  EXPECT_EQ(gen_brackets({{BracketKind::Dom, 8, 12}}, map, 4),
            (std::vector<std::optional<SlotBracket>>(4)));
}

TEST(Layout, WhatPointsIntoTheDroppedLastBarIsLeftOut) {
  // 15 beats: the C at beat 12 lies in the unfinished last bar, and so do the
  // key region and the arrow's target there.
  const std::vector<AnnotatedRegion> regions = {
      {key("C"), {chord(0, 8, "C", "IMaj"), chord(8, 4, "G7", "V7", arrow::Resolve{12})}},
      {key("F"), {chord(12, 3, "F", "IMaj")}}};
  // The grid is C, "/" and G7. G7's target at beat 12 has no slot, so no arrow is drawn at all.
  const Layout layout = dvi_output(regions);
  EXPECT_EQ(layout.arrows, (std::vector<std::optional<SlotArrow>>(3)));
  EXPECT_EQ(layout.keys, (std::vector<std::optional<std::string>>{"C", std::nullopt,
                                                                  std::nullopt}));

  // Through a passing chord: only the legs whose ends have slots are drawn.
  Slot to_passing_there = slot(0, 2, "G7");
  // Neither beat 4 nor beat 6 starts a slot in this grid, so this slot gets no arrow.
  to_passing_there.arrow = arrow::PassResolve{4, 6};
  Slot to_target_there = slot(2, 1, "G7");
  to_target_there.arrow = arrow::PassResolve{3, 4};
  // The second G7 reaches the Db7 at slot 2, but its target at beat 4 has no slot, so only the
  // first leg is drawn and the Db7 gets none.
  const std::vector<Slot> grid = {to_passing_there, to_target_there, slot(3, 1, "Db7")};
  EXPECT_EQ(gen_arrows(grid, timestamp_map(grid)),
            (std::vector<std::optional<SlotArrow>>{
                std::nullopt, SlotArrow{ArrowStyle::ToPassing, 2}, std::nullopt}));
}

TEST(Layout, ChartShorterThanOneBarFails) {
  const std::string message = "Chart is shorter than one 4-beat bar";
  // An empty chart, a region without elements and a 3-beat chord all hold fewer than four beats.
  EXPECT_EQ(failure_message([] { dvi_output({}); }), message);
  EXPECT_EQ(failure_message([] { dvi_output({{key("C"), {}}}); }), message);
  EXPECT_EQ(failure_message([] { dvi_output({{key("C"), {chord(0, 3, "C", "IMaj")}}}); }), message);
}

// ---- Printing ------------------------------------------------------------

TEST(Printing, FirstExample) {
  // Each printed line of bars takes six rows: keys, arrows, labels, chords between bar lines,
  // brackets and a blank row.
  EXPECT_EQ(print(dvi_output(first_example())),
            " C:                                 \n"
            "         -->            -->         \n"
            "  IIm7 V7   IMaj   V7/II   IIm7 V7   \n"
            "| Dm7  G7 | C    | A7    | Dm7  G7 | \n"
            "  \\____/                   \\____/   \n"
            "\n");
}

TEST(Printing, SecondExample) {
  // The arrow row shows the leg to the passing chord as dashes, then the leg from it as dots
  // ending in ">".
  EXPECT_EQ(print(dvi_output(second_example())),
            " C:                         \n"
            "           --:......>       \n"
            "  IIm7   V7  subV7   IMaj    \n"
            "| Dm7  / G7  Db7   | CMaj7 | \n"
            "  \\______/                  \n"
            "\n");
}

TEST(Printing, ColumnAndGapWidths) {
  const std::vector<ChordText> chords = {{"Dm7", "IIm7"}, {"/", ""}, {"G7", ""}, {"Eb", "bIIIMaj"}};
  // Each column is as wide as the widest of its chord name, label and key: 4 for IIm7, 3 for Ebm,
  // and 7 for bIIIMaj.
  EXPECT_EQ(gen_dots(chords, {std::nullopt, std::nullopt, "Ebm", std::nullopt}),
            (std::vector<int>{4, 1, 3, 7}));

  struct Case {
    std::optional<SlotArrow> arrow;  // from slot 0
    int dots;                        // of slot 0
    bool next_starts_bar;
    int gap;
  };
  using A = SlotArrow;
  // The gap after slot 0 is 1 by default and 3 before a bar line. An arrow to the very next slot
  // widens it to 3, and a ToPassing arrow to 2. A FromPassing gap shrinks as the slot's own column
  // grows: 3, 2 and then 1. The two later gaps stay 1 and 3 in every case.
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
    const std::vector<int> spaces = gen_spaces(
        {true, c.next_starts_bar, false}, {c.arrow, std::nullopt, std::nullopt}, {c.dots, 2, 2});
    EXPECT_EQ(spaces, (std::vector<int>{c.gap, 1, 3}));
  }
}

TEST(Printing, BarsAndGreedyLines) {
  // A bar's width is the sum of its slots' columns and gaps: slots 0 and 1 give 4 + 1 + 2 + 3 =
  // 10, slot 2 gives 7, and slot 3 gives 8.
  EXPECT_EQ(gen_bars({4, 2, 4, 5}, {1, 3, 3, 3}, {true, false, true, true}),
            (std::vector<BarSpan>{{0, 1, 10}, {2, 2, 7}, {3, 3, 8}}));

  struct Case {
    std::vector<int> widths;  // one bar of one slot each
    std::vector<LineSpan> lines;
  };
  // Bars are filled onto a line greedily up to 78 columns: 30 + 30 + 18 is exactly 78, so the bar
  // of width 1 starts a new line.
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
    EXPECT_EQ(gen_lines(bars), c.lines);
  }
}

TEST(Printing, LineOfExactly78Columns) {
  const std::string a(36, 'a');
  const std::string b(36, 'b');
  // Each bar is 39 columns wide, 78 together, so both bars share a single line.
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
  // 39 + 40 is 79 columns, so each bar is printed as a line of its own.
  EXPECT_EQ(print(bars_named({a, b})),
            " " + std::string(39, ' ') + "\n" + std::string(40, ' ') + "\n" + std::string(41, ' ') +
                "\n" + "| " + a + " | \n" + std::string(40, ' ') + "\n\n" + " " +
                std::string(40, ' ') + "\n" + std::string(41, ' ') + "\n" + std::string(42, ' ') +
                "\n" + "| " + b + " | \n" + std::string(41, ' ') + "\n\n");
}

TEST(Printing, OverWideBarStandsOnALineOfItsOwn) {
  const std::string wide(90, 'w');
  // The 93-column bar fits on no line, so it stands alone, and C and F, which cannot join it, each
  // get a line of their own.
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
  // The arrow from slot 2 points at slot 3 on the next line, so the first line ends in "--" and
  // the second line starts with "->".
  l.arrows[2] = SlotArrow{ArrowStyle::Solid, 3};
  // The bracket opened at slot 1 runs to the end of the first line and closes with "__/" at the
  // start of the next one.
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
    // The carried arrow enters a line covering only slot 1. A target of 1 is closed there, while a
    // target of 2 lies past the line and is handed back still open.
    const std::optional<SlotArrow> carried = SlotArrow{c.style, c.target};
    const std::optional<SlotArrow> left =
        output_arrows(text, {std::nullopt, std::nullopt, std::nullopt}, carried, LineSpan{1, 1},
                      {2, 2, 2}, {3, 3, 3});
    EXPECT_EQ(text.substr(0, c.prefix.size()), c.prefix);
    EXPECT_EQ(left.has_value(), c.still_open);
  }
  // A Sub bracket carried over is drawn with dots and closed at its V.
  std::string text;
  // The Sub bracket's closing slot 2 lies within the line of slots 1 to 2, so it is drawn with
  // dots, closed with "/", and nothing is handed back.
  const std::optional<SlotBracket> left =
      output_brackets(text, {std::nullopt, std::nullopt, std::nullopt},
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

// An empty layout has no lines, so not even the blank row is printed.
TEST(Printing, EmptyRowsPrintNothing) { EXPECT_EQ(print(Layout{}), ""); }

}  // namespace
}  // namespace sorvo::output
