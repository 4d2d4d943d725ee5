/*
 * Checks that form_words reads jumps, what they end with, and the Fine, coda, to-coda and no-chord
 * marks in any case or punctuation, flattening each reading through shown so one string compares
 * all of it.
 */
#include "import/form_words.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvo::import {
namespace {

// What the words say, as one line: "DS>coda fine tocoda coda nc".
std::string shown(const FormWords& said) {
  std::string text;
  // Nothing about a jump is written unless there is one; an ending number follows with no
  // separator, so D.C. al 2nd ending reads DC>fine2.
  if (said.jump.jump != Jump::none) {
    text += said.jump.jump == Jump::da_capo ? "DC" : "DS";
    if (said.jump.end == JumpEnd::coda) text += ">coda";
    if (said.jump.end == JumpEnd::fine) text += ">fine";
    if (said.jump.ending > 0) text += std::to_string(said.jump.ending);
  }
  // Marks come in a fixed order, each with a leading space, so a reading with no jump starts with
  // a space, as in " fine".
  for (auto [mark, name] : {std::pair{said.fine, " fine"}, std::pair{said.to_coda, " tocoda"},
                            std::pair{said.coda, " coda"}, std::pair{said.no_chord, " nc"}}) {
    if (mark) text += name;
  }
  return text;
}

TEST(FormWords, JumpsEndsAndMarksInAnySpelling) {
  struct Case {
    std::string text;
    std::string said;
  };
  // A jump with other words around it still counts (After solos, D.C. al Fine; D.C. on cue), but
  // text that only mentions a mark, such as After DS: cymbals or N.C. on the last chorus, says
  // nothing.
  for (const Case& c : {
           Case{"D.C.", "DC"},
           Case{"DC", "DC"},
           Case{"d.c.", "DC"},
           Case{"D.C. al Fine", "DC>fine"},
           Case{"DC al fine", "DC>fine"},
           Case{"D.C. al Coda", "DC>coda"},
           Case{"D.S. al Coda", "DS>coda"},
           Case{"ds AL CODA", "DS>coda"},
           Case{"D.S. al Fine", "DS>fine"},
           Case{"D.S.", "DS"},
           Case{"D.C. al 2nd ending", "DC>fine2"},
           Case{"After solos, D.C. al Fine", "DC>fine"},
           Case{"D.C. on cue", "DC"},
           Case{"Fine", " fine"},
           Case{"FINE", " fine"},
           Case{"To Coda", " tocoda"},
           Case{"to coda", " tocoda"},
           Case{"Coda", " coda"},
           Case{"CODA", " coda"},
           Case{"N.C.", " nc"},
           Case{"NC", " nc"},
           Case{"n.c.", " nc"},
           Case{"No Chord", " nc"},
           // Words that only name a mark, and other text.
           Case{"only PERC on D.S.", ""},
           Case{"After DS: cymbals", ""},
           Case{"rit.", ""},
           Case{"Swing", ""},
           Case{"N.C. on the last chorus", ""},
           Case{"", ""},
       }) {
    EXPECT_EQ(shown(form_words(c.text)), c.said) << c.text;
  }
}

}  // namespace
}  // namespace sorvo::import
