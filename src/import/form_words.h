// The marks of the form that scores and lead sheets write in words: "D.S. al
// Coda", "Fine", "To Coda", "N.C." ...
#pragma once

#include <string_view>

#include "import/form_player.h"

namespace sorvo::import {

// A D.C. or D.S. and what it ends with.
struct JumpMark {
  Jump jump = Jump::none;
  JumpEnd end = JumpEnd::coda_and_fine;
  int ending = 0;  // "al 2nd ending": 2
};

// What a text says of the form. Words are compared in any case, with or
// without their dots ("D.C.", "DC", "d.c.").
struct FormWords {
  JumpMark jump;
  bool fine = false;      // "Fine", not "al Fine"
  bool to_coda = false;   // "To Coda"
  bool coda = false;      // "Coda" of its own, not "al Coda" or "To Coda"
  bool no_chord = false;  // the whole text is "N.C." or "No Chord"
};

// A jump is written first ("D.S. al Coda", "DC al fine", "D.C. on cue") or
// after other words when an "al" follows ("After solos, D.C. al Fine");
// "After DS: cymbals" and "only PERC on D.S." are no jumps. After "al": Coda,
// Fine or an ending ("2nd ending", "3rd End.").
FormWords form_words(std::string_view text);

}  // namespace sorvo::import
