// The order in which a musician plays the bars of a score: repeats (nested,
// with a number of times), numbered endings, D.C. and D.S. with a coda or a
// Fine, a final bar line, worked out from the marks written on each bar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sorvo::import {

enum class Jump : std::uint8_t { none, da_capo, dal_segno };

// Which marks end the playing after a jump back: "al Coda" takes the to-coda
// jump, "al Fine" (and "al 2nd ending") stops at the Fine; a jump that names
// neither heeds both.
enum class JumpEnd : std::uint8_t { coda_and_fine, coda, fine };

// The marks of one written bar, in the order that packs them into 40 bytes.
struct FormMarks {
  std::vector<int> ending;          // the passes of the ending the bar belongs to (empty: none);
                                    // on a lead sheet, its one number on its first bar only
  int repeat_end = 0;               // a backward repeat sign after it: times the passage is played in all
                                    // (a lead sheet's count is worked out as it is played)
  bool ending_start = false;        // the bar opens a numbered ending
  bool repeat_start = false;        // a forward repeat sign before the bar
  std::uint8_t times_written = 0;   // a count written in the bar's text ("3x"), for the repeat around it
  bool final_bar = false;           // the piece ends with this bar, once its repeat and jump are taken
                                    // (or, on the last pass, goes on to a coda written after it)
  bool section_end = false;         // a double bar line after the bar: a lead sheet's ending runs no further
  bool segno = false;
  bool coda = false;                // a coda starts with this bar
  bool to_coda = false;             // after the jump back, go on at the next coda after this bar
  bool fine = false;                // after the jump back, the piece ends with this bar
  Jump jump = Jump::none;           // after this bar, back to the start or to the segno
  JumpEnd jump_end = JumpEnd::coda_and_fine;
  std::uint8_t jump_ending = 0;     // "al 2nd ending": after the jump, the 2nd ending, and the piece ends with it
};

// How the repeat signs and endings of a source are read.
//
// A score's repeat signs pair up and nest. A backward repeat without a
// forward one goes back to the bar after the last repeat or set of endings,
// or to the start. Every bar of an ending carries its passes, and endings
// that follow each other form one set. A repeat closed inside an ending is
// played as many times as its endings have passes.
//
// A lead sheet's repeats do not nest: a backward repeat goes back to the last
// forward repeat played, or to the start, or, once that repeat's passes are
// done, to the bar after it; the passage is played twice, or as many times as
// its last ending's number or a count written in it ("3x") says. An ending is
// marked on its first bar only and runs to its backward repeat, the next
// ending or the end of its section; the endings from the passage's start up
// to the next forward repeat form one set, and after a jump the set is the
// one of the passage the jump goes back into. A pass without an ending of its
// own goes on after the next backward repeat, or where there is none plays
// the bar as written.
//
// A to-coda (or, on a lead sheet, a final bar with a coda written after it)
// is taken after the jump back. A lead sheet with no D.C. or D.S. plays its
// chorus whole, as every performance does before the coda, and goes on to
// the coda from its final bar on the last pass through the repeats around
// it; its to-coda marks where the last of several choruses would leave, and
// one pass never takes it. A score takes either after the jump back only.
enum class RepeatReading { score, lead_sheet };

// Why the playing never comes to a written bar.
enum class NotPlayed : std::uint8_t {
  ending_not_taken,  // an ending no pass takes
  passed_for_coda,   // between the to-coda and the coda
  after_final_bar,   // after where the playing ends: the final bar,
  after_fine,        // the Fine,
  after_ending,      // or the ending a jump back ends with
};

struct UnplayedBar {
  std::size_t bar;
  NotPlayed why;
};

struct PlayOrder {
  std::vector<std::size_t> bars;     // indices of the written bars, in playing order
  std::vector<UnplayedBar> unplayed;  // the written bars never played, in order (none when cut short)
  bool cut_short = false;            // the form loops beyond any sensible length
};

// Repeats are played as written until a D.C. or D.S.; after it, as is common
// practice, no repeat is taken again and endings give their last pass, or the
// one the jump names. Playing stops at the most bars a tune may grow to
// (tune.h).
PlayOrder play(const std::vector<FormMarks>& bars, RepeatReading reading = RepeatReading::score);

// The report's notes on the bars never played, one per reason, the bars
// counted from 1 as written: "bars 33-48 never played: after the final bar".
std::vector<std::string> unplayed_notes(const std::vector<UnplayedBar>& unplayed);

}  // namespace sorvo::import
