// The order in which a musician plays the bars of a score: repeats (nested,
// with a number of times), numbered endings, D.C. and D.S. with a coda or a
// Fine, a final bar line, worked out from the marks written on each bar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorvo::import {

enum class Jump : std::uint8_t { none, da_capo, dal_segno };

// Which marks end the playing after a jump back: "al Coda" takes the to-coda
// jump, "al Fine" stops at the Fine, a jump that names neither heeds neither.
// A score that says nothing of it (MusicXML marks do not) heeds both.
enum class JumpEnd : std::uint8_t { coda_and_fine, coda, fine, none };

// The marks of one written bar, in the order that packs them into 40 bytes.
struct FormMarks {
  std::vector<int> ending;          // the passes of the ending the bar belongs to (empty: none);
                                    // on a lead sheet, its one number on its first bar only
  bool ending_start = false;        // the bar opens a numbered ending
  bool repeat_start = false;        // a forward repeat sign before the bar
  std::uint8_t times_written = 0;   // a count written in the bar's text ("3x"), for the repeat around it
  bool final_bar = false;           // the piece ends with this bar, once its repeat and jump are taken
  int repeat_end = 0;               // a backward repeat sign after it: times the passage is played in all
                                    // (a lead sheet's count is worked out as it is played)
  bool segno = false;
  bool coda = false;                // a coda starts with this bar
  bool to_coda = false;             // after the jump back, go on at the next coda after this bar
  bool fine = false;                // after the jump back, the piece ends with this bar
  Jump jump = Jump::none;           // after this bar, back to the start or to the segno
  JumpEnd jump_end = JumpEnd::coda_and_fine;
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
// forward repeat played, or to the start, and the passage is played twice, or
// as many times as its last ending's number or a count written in it ("3x")
// says. An ending is marked on its first bar only, and the endings from the
// last forward repeat played up to the next one form one set: after a jump
// its last ending is taken. A pass without an ending of its own goes on after
// the next backward repeat, or where there is none plays the bar as written.
enum class RepeatReading { score, lead_sheet };

struct PlayOrder {
  std::vector<std::size_t> bars;  // indices of the written bars, in playing order
  bool cut_short = false;         // the form loops beyond any sensible length
};

// Repeats are played as written until a D.C. or D.S.; after it, as is common
// practice, no repeat is taken again and endings give their last pass.
// Playing stops at the most bars a tune may grow to (tune.h).
PlayOrder play(const std::vector<FormMarks>& bars, RepeatReading reading = RepeatReading::score);

}  // namespace sorvo::import
