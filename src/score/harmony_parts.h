// A chord symbol taken apart as a MusicXML <harmony> says it: a root, the
// kind nearest to the chord's notes, the degrees that turn the kind into
// them, and a bass. Reading the parts back gives the chord's notes again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chords/chord.h"
#include "theory/note.h"

namespace sorvo::score {

// A <degree>: a note added above the kind's, one of the kind's moved by
// semitones, or one taken away.
struct DegreeChange {
  int value;              // 1 to 13
  int alter;              // semitones from the kind's degree, or a dominant chord's for an added one
  std::string_view type;  // "add", "alter" or "subtract"
  friend bool operator==(const DegreeChange&, const DegreeChange&) = default;
};

struct HarmonyParts {
  Note root;
  std::string_view kind;  // "dominant", "minor-seventh" ...
  // How the chord's quality is printed: the suffix as the chart writes it
  // ("m7", "" for a major triad), or for a list of intervals the chord
  // table's name of it; none for a list the table has no name for, which a
  // notation program spells from the kind and degrees.
  std::optional<std::string> text;
  std::vector<DegreeChange> degrees;
  std::optional<Note> bass;  // when it is not the root
};

// The parts of the chord, written as symbol ("Cm7/G").
HarmonyParts harmony_parts(const Chord& chord, std::string_view symbol);

}  // namespace sorvo::score
