/*
 * Tests timed_cells, which turns the written cells of one bar into chords with lengths in beats,
 * for a meter of the given number of beats. cells_of builds the cells from a
 * one-character-per-cell shorthand, and timed prints the result back as each symbol followed by
 * its length. Each case therefore reads as a bar in and lengths out. The cases cover how empty
 * cells lengthen a chord, how spare or surplus beats are handed out, small chords and no-chord
 * marks, in meters from 2 to 12 beats.
 */
#include "import/ireal/timing.h"

#include <gtest/gtest.h>

namespace sorvo::import {
namespace {

// A bar in short: a capital letter is a chord, a small letter a chord printed
// small, '-' a no-chord mark and '.' an empty cell.
std::vector<WrittenCell> cells_of(std::string_view bar) {
  std::vector<WrittenCell> cells;
  for (char c : bar) {
    if (c == '.') {
      cells.push_back({});
    } else if (c == '-') {
      // A cell marked as present but with an empty symbol, which timed prints as '-'.
      cells.push_back({true, "", false});
    } else {
      bool small = c >= 'a' && c <= 'z';
      // A small letter is upper-cased for the symbol and flagged small, so 'a' gives symbol "A"
      // with the flag set.
      cells.push_back({true, std::string(1, small ? static_cast<char>(c - 'a' + 'A') : c), small});
    }
  }
  return cells;
}

// The timed chords in the same short form: "A2 B2".
std::string timed(std::string_view bar, int beats) {
  std::string text;
  for (const Cell& cell : timed_cells(cells_of(bar), beats)) {
    // An empty symbol prints as '-', so "A.-." in 4 beats reads "A2 -2". A space goes before every
    // chord but the first.
    text += (text.empty() ? "" : " ") + (cell.symbol.empty() ? "-" : cell.symbol) + std::to_string(cell.length);
  }
  return text;
}

struct Case {
  const char* what;
  int beats;
  const char* bar;
  const char* expected;
};

class IrealTiming : public ::testing::TestWithParam<Case> {};

TEST_P(IrealTiming, TimesTheChordsOfABarByTheirCells) {
  EXPECT_EQ(timed(GetParam().bar, GetParam().beats), GetParam().expected) << GetParam().what;
}

// A worked case: "a..B" in 4. The small chord counts one beat although it spans three cells, and B
// counts one. That leaves two beats free, given one at a time from the first chord: A2 B2.
INSTANTIATE_TEST_SUITE_P(
    Meters, IrealTiming,
    ::testing::Values(
        Case{"G-7 C7LZ: each chord and its empty cell", 4, "A.B.", "A2 B2"},
        Case{"a chord lasts its empty cells", 4, "A..B", "A3 B1"},
        Case{"empty cells before the first chord do not count", 4, "..A.", "A4"},
        Case{"free beats go one at a time from the first chord on", 4, "ABC", "A2 B1 C1"},
        Case{"free beats go round the bar", 4, "AB", "A2 B2"},
        Case{"a small chord lasts one beat", 4, "a..B", "A2 B2"},
        Case{"beats too many are taken back round the longer chords", 4, "A...B...", "A2 B2"},
        Case{"a chord of one beat keeps it", 4, "A..B...C", "A1 B2 C1"},
        Case{"more chords than beats: one beat each", 3, "ABCD", "A1 B1 C1 D1"},
        Case{"a no-chord mark takes its beats", 4, "A.-.", "A2 -2"},
        Case{"a bar without a chord", 4, "....", "-4"},
        Case{"3/4", 3, "A.B", "A2 B1"},
        Case{"3/4, the first chord gives back", 3, "A.B.", "A1 B2"},
        Case{"2/4", 2, "A.B.", "A1 B1"},
        Case{"5/4", 5, "A.B.", "A3 B2"},
        Case{"7/4", 7, "A.B.", "A4 B3"},
        Case{"6/8", 6, "A.B.", "A3 B3"},
        Case{"12/8", 12, "A.B.", "A6 B6"},
        Case{"12/8, one chord", 12, "A...", "A12"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(IrealTiming, ALongBarIsTakenBackInRounds) {
  // 1,300 cells: whole rounds, then a last one that reaches only the first.
  std::string bar = "A" + std::string(599, '.') + "B" + std::string(599, '.') + "C" + std::string(99, '.');
  // A, B and C start with 600, 600 and 100 cells, which is 1,288 beats more than the 12 of the
  // bar.
  EXPECT_EQ(timed(bar, 12), "A5 B6 C1");
}

}  // namespace
}  // namespace sorvo::import
