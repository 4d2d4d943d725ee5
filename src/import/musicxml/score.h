// A MusicXML score as the importer needs it: the measures of the first part
// that holds chord symbols, each with its meter, its length, its chord
// symbols timed from its start, and the marks that shape the form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/form_player.h"
#include "import/musicxml/harmony.h"
#include "import/tune.h"
#include "theory/rational.h"

namespace sorvo::import::musicxml {

struct TimedHarmony {
  Rational onset;  // in quarter notes from the start of the measure
  WrittenHarmony harmony;
};

struct Measure {
  Meter meter;
  // In quarter notes: the meter's, or as far as the music reaches where it
  // runs further; an implicit measure's as far as its music reaches.
  Rational length;
  bool implicit = false;  // not counted as a bar: a pickup or a part of a bar
  int repeated_bars = 0;  // a measure-repeat sign: plays again the bars this many back
  bool partial() const { return length < Rational::of_fraction(4 * meter.count, meter.unit); }
  std::vector<TimedHarmony> harmonies;  // in the order of the score
  FormMarks marks;
  std::string rehearsal;  // the measure's first rehearsal mark, which starts a section; may be empty
};

struct Score {
  std::string title;     // the work title, else the movement title
  std::string composer;
  std::string key;       // "D", "F#m": the first key signature with its mode; may be empty
  std::optional<int> tempo;  // the first tempo the sound marks give
  std::vector<Measure> measures;
  bool has_harmonies = false;
};

// Reads a score-partwise or score-timewise document. Onsets come from the
// divisions, the durations of notes (a chord's further notes and grace notes
// take no time), forward and backup, and a harmony's offset. Repeats and
// endings come from the barlines, segno, coda, to-coda, Fine, D.C. and D.S.
// from the sound attributes and from directions that write them in words,
// where a no-chord written in words ("N.C.") is a harmony of kind "none";
// sections from the rehearsal marks. The document's own entity declarations are not
// expanded. Throws ScoreError when the text is not XML or not a score.
Score read_score(std::string_view xml);

}  // namespace sorvo::import::musicxml
