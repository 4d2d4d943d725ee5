#include "import/form_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "import/tune.h"

namespace sorvo::import {
namespace {

// A form written one bar a word: "|:" opens a repeat, ":|" or ":|3" closes
// one (played three times), "[1,3" opens an ending for passes 1 and 3 and "]"
// ends it after the bar, "S" is a segno, "Q" a coda, "toQ" a to-coda, "F" a
// Fine, "DC" and "DS" the jumps, "alQ", "alF" and "al2" what the jump heeds
// (the coda, the Fine, the 2nd ending), "Z" a final bar line, "||" a double
// bar line after the bar and "3x" a count written in the bar; the bar itself
// is the rest of the word.
std::vector<FormMarks> form(const std::string& text) {
  std::vector<FormMarks> bars;
  std::vector<int> open_ending;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, end - at);
    at = end + 1;
    FormMarks bar;
    auto take = [&](const std::string& mark) {
      std::size_t found = word.find(mark);
      if (found == std::string::npos) return false;
      word.erase(found, mark.size());
      return true;
    };
    if (std::size_t open = word.find('['); open != std::string::npos) {
      std::size_t stop = word.find_first_not_of("0123456789,", open + 1);
      std::string numbers = word.substr(open + 1, stop - open - 1);
      word.erase(open, stop - open);
      open_ending.clear();
      for (std::size_t i = 0; i < numbers.size(); i += 2) open_ending.push_back(numbers[i] - '0');
      bar.ending_start = true;
    }
    bar.ending = open_ending;
    if (take("]")) open_ending.clear();
    if (std::size_t close = word.find(":|"); close != std::string::npos) {
      bool counted = close + 2 < word.size() && std::isdigit(static_cast<unsigned char>(word[close + 2]));
      bar.repeat_end = counted ? word[close + 2] - '0' : 2;
      word.erase(close, counted ? 3 : 2);
    }
    bar.repeat_start = take("|:");
    if (take("alQ")) bar.jump_end = JumpEnd::coda;
    if (take("alF")) bar.jump_end = JumpEnd::fine;
    if (std::size_t al = word.find("al"); al != std::string::npos && al + 2 < word.size() &&
                                           std::isdigit(static_cast<unsigned char>(word[al + 2]))) {
      bar.jump_end = JumpEnd::fine;
      bar.jump_ending = static_cast<std::uint8_t>(word[al + 2] - '0');
      word.erase(al, 3);
    }
    bar.section_end = take("||");
    if (std::size_t count = word.find('x'); count != std::string::npos && count > 0) {
      bar.times_written = static_cast<std::uint8_t>(word[count - 1] - '0');
      word.erase(count - 1, 2);
    }
    bar.final_bar = take("Z");
    bar.to_coda = take("toQ");
    bar.coda = take("Q");
    if (take("DC")) bar.jump = Jump::da_capo;
    if (take("DS")) bar.jump = Jump::dal_segno;
    bar.segno = take("S");
    bar.fine = take("F");
    bars.push_back(bar);
  }
  return bars;
}

// The bars played, numbered from 1.
std::string played(const std::string& text, RepeatReading reading = RepeatReading::score) {
  std::string order;
  for (std::size_t bar : play(form(text), reading).bars) {
    if (!order.empty()) order += ' ';
    order += std::to_string(bar + 1);
  }
  return order;
}

TEST(FormPlayer, PlaysRepeatsEndingsAndJumpsAsAMusicianDoes) {
  struct Case {
    std::string form;
    std::string order;
  };
  for (const Case& c : {
           Case{"a b c", "1 2 3"},
           // A bare backward repeat goes back to the start, a later one to
           // the bar after the repeat before it.
           Case{"a:| b c:|3 d", "1 1 2 3 2 3 2 3 4"},
           Case{"a |:b c:| d", "1 2 3 2 3 4"},
           Case{"|:a [1b:|] [2c] d", "1 2 1 3 4"},
           // Endings for several passes; the repeat is played as many times
           // as its endings have passes.
           Case{"a [1,3b:|] [2c:|] [4d] e", "1 2 1 3 1 2 1 4 5"},
           // A repeat inside an ending, and one around the whole passage.
           Case{"a [1b |:c:| d:|] [2e] f", "1 2 3 3 4 1 5 6"},
           Case{"|:a |:b:| c:| d", "1 2 2 3 1 2 2 3 4"},
           // A forward repeat that is never closed changes nothing.
           Case{"a |:b c", "1 2 3"},
           // D.C. al Fine and D.S. al Coda: no repeats after the jump, and
           // the last ending.
           Case{"|:a bF:| cDC", "1 2 1 2 3 1 2"},
           Case{"a SbtoQ c dDS Qe f", "1 2 3 4 2 5 6"},
           Case{"|:a [1b:|] [2cDC]", "1 2 1 3 1 3"},
           // A jump to a segno that is not there goes to the start; a Fine
           // before the jump is played through.
           Case{"aF bDS c", "1 2 1"},
       }) {
    EXPECT_EQ(played(c.form), c.order) << c.form;
  }
}

struct FormCase {
  std::string form;
  std::string order;
};

void expect_played(const std::vector<FormCase>& cases, RepeatReading reading) {
  for (const FormCase& c : cases) EXPECT_EQ(played(c.form, reading), c.order) << c.form;
}

TEST(FormPlayer, AJumpHeedsTheMarksItNamesAndAFinalBarEndsThePiece) {
  expect_played(
      {
          // D.S. al Fine passes a to-coda by, D.C. al Coda a Fine; a jump
          // that names neither heeds both.
          {"a SbtoQ cF dDSalF Qe", "1 2 3 4 2 3"},
          {"a SbtoQ cF dDSalQ Qe", "1 2 3 4 2 5"},
          {"aF btoQ cDC Qd", "1 2 3 1"},
          // A score's to-coda waits for a jump back.
          {"a btoQ c Qd", "1 2 3 4"},
          // A final bar ends the piece once its repeat and its jump are taken.
          {"a bZ c", "1 2"},
          {"|:a bZ:| c", "1 2 1 2"},
          {"a bDCZ c", "1 2 1 2"},
      },
      RepeatReading::score);
}

TEST(FormPlayer, ALeadSheetMarksEndingsOnceAndRepeatsOnePassageAtATime) {
  expect_played(
      {
          {"|:a [1b:|] [2c] d", "1 2 1 3 4"},
          // An ending runs on to the next; a later pass goes straight to
          // its own, past what follows the closing repeat.
          {"|:a [1b] c:| [2d] e", "1 2 3 1 4 5"},
          {"|:a [1b:| c [2d] e", "1 2 1 4 5"},
          // The count: written anywhere in the passage, or as many as the
          // endings, at least two.
          {"|:a3x b:| c", "1 2 1 2 1 2 3"},
          {"|:a [1b:|] [2c:|] [3d]", "1 2 1 3 1 4"},
          // Repeats do not nest: a backward repeat goes back to the last
          // forward one played or, once its passes are done, to the bar
          // after it.
          {"|:a |:b:| c:| d", "1 2 2 3 3 4"},
          {"|:a:| b:| c", "1 1 2 2 3"},
          // A count is the passage's own: a "3x" before does not make the
          // next passage skip its first ending.
          {"|:a3x:| b [1c:| [2d", "1 1 1 2 3 2 4"},
          // After a jump, the endings are those of the passage it goes back
          // into, not of the last repeat played.
          {"a [1b] c |:d:| eDC", "1 2 3 4 4 5 1 2 3 4 5"},
          {"|:a Sb [1c:| [2d |:e:| fDS", "1 2 3 1 2 4 5 5 6 2 4 5 6"},
          // An ending that no pass can reach past, with no backward repeat
          // after it, is played as written rather than ending the tune.
          {"[2a b c", "1 2 3"},
          {"a [1b c [2d e", "1 2 3 4 5"},
      },
      RepeatReading::lead_sheet);
}

TEST(FormPlayer, ALeadSheetTakesTheCodaOnItsLastPass) {
  expect_played(
      {
          // With no D.C. or D.S., the chorus is played whole and its final
          // bar goes on to a coda written after it; the to-coda, where the
          // last of several choruses would leave, is passed by.
          {"a btoQ c dZ Qe f", "1 2 3 4 5 6"},
          {"a btoQZ Qc d", "1 2 3 4"},
          {"a bZ Qc d", "1 2 3 4"},
          {"a btoQ Qc d", "1 2 3 4"},
          // Inside a repeat, all its passes first.
          {"|:a btoQ c:| Qd", "1 2 3 1 2 3 4"},
          {"|:a btoQ cZ:| Qd", "1 2 3 1 2 3 4"},
          // With a jump written, the to-coda waits for it.
          {"a btoQ cDC Qd", "1 2 3 1 2 4"},
          {"a Sb ctoQ dDSalQZ Qe", "1 2 3 4 2 3 5"},
          // D.S. al Fine leaves the coda after the final bar unplayed.
          {"a SbF ctoQ dDSalFZ Qe", "1 2 3 4 2"},
      },
      RepeatReading::lead_sheet);
}

TEST(FormPlayer, AJumpToAnEndingEndsWithItsFineOrWhereItWouldPlayAgain) {
  expect_played(
      {
          // D.C. al 2nd ending: back to the start, into the 2nd ending,
          // and the piece ends with its Fine.
          {"|:a [1b:| [2cF|| d eDCal2", "1 2 1 3 4 5 1 3"},
          // With no Fine, where the ending would lead into bars played
          // before the jump ...
          {"|:a [1b:| [2c|| d eDCal2", "1 2 1 3 4 5 1 3"},
          // ... but not where it goes on into bars not yet played.
          {"|:a [1b:| [2c|| dDCal3 [3e|| fZ", "1 2 1 3 4 1 5 6"},
          // The 1st ending, though the last is the 2nd.
          {"|:a [1bF:| [2c|| dDCal1", "1 2 1 3 4 1 2"},
      },
      RepeatReading::lead_sheet);
}

TEST(FormPlayer, SaysWhichBarsAreNeverPlayedAndWhy) {
  struct Case {
    std::string form;
    RepeatReading reading;
    std::vector<std::string> notes;
  };
  for (const Case& c : {
           Case{"a b c", RepeatReading::lead_sheet, {}},
           Case{"a bZ c d", RepeatReading::lead_sheet, {"bars 3-4 never played: after the final bar"}},
           Case{"a btoQ c dZ Qe", RepeatReading::lead_sheet, {}},
           Case{"a bZ c d Qe", RepeatReading::lead_sheet, {"bars 3-4 never played: passed over for the coda"}},
           Case{"a btoQ cDC dZ Qe", RepeatReading::lead_sheet, {"bar 4 never played: passed over for the coda"}},
           Case{"|:a [1b:| c [2d e", RepeatReading::lead_sheet, {"bar 3 never played: an ending no pass takes"}},
           Case{"aF b cDCalF dZ", RepeatReading::lead_sheet, {"bar 4 never played: after the Fine"}},
           Case{"|:a [1b:| [2c|| dDCal2 e", RepeatReading::lead_sheet,
                {"bar 5 never played: after the ending the jump back ends with"}},
           Case{"a [1b:|] [2c:|] [3d] e [1f:|] [2g] h", RepeatReading::score, {}},
           Case{"a [1b] [2c] d", RepeatReading::score, {"bar 3 never played: an ending no pass takes"}},
       }) {
    EXPECT_EQ(unplayed_notes(play(form(c.form), c.reading).unplayed), c.notes) << c.form;
  }
  // Runs of bars in a row, listed up to ten.
  std::vector<UnplayedBar> apart;
  for (std::size_t bar = 0; bar < 24; bar += 2) apart.push_back({bar, NotPlayed::after_final_bar});
  apart.push_back({23, NotPlayed::after_final_bar});
  EXPECT_EQ(unplayed_notes(apart), std::vector<std::string>{"bars 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, \xE2\x80\xA6 and 2 more "
                                                            "never played: after the final bar"});
}

TEST(FormPlayer, AFormThatLoopsBeyondAnySensibleLengthIsCutShort) {
  std::vector<FormMarks> bars = form("a b");
  bars[1].repeat_end = 1000;
  PlayOrder order = play(bars);
  EXPECT_TRUE(order.cut_short);
  EXPECT_EQ(order.bars.size(), most_played_bars(2));
  EXPECT_FALSE(play(form("a:|9 b")).cut_short);
  // Endings not taken count toward the bound too: a thousand passes over a
  // thousand endings end in time linear in the bars written.
  std::string endings = "a";
  for (int pass = 1; pass <= 9; ++pass) endings += " [" + std::to_string(pass) + "b:|]";
  std::vector<FormMarks> many = form(endings);
  for (std::size_t copy = 0; copy < 100; ++copy) many.insert(many.end(), many.begin() + 1, many.begin() + 10);
  for (std::size_t i = 1; i < many.size(); ++i) many[i].ending = {static_cast<int>(i)};
  EXPECT_TRUE(play(many).cut_short);
  PlayOrder lead_sheet = play(form("|:a9x b:|"), RepeatReading::lead_sheet);
  EXPECT_FALSE(lead_sheet.cut_short);
  EXPECT_EQ(lead_sheet.bars.size(), 18u);
}

}  // namespace
}  // namespace sorvo::import
