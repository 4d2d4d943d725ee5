// MusicXML chord symbols (<harmony> elements) turned into symbols the
// analyser reads.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sorvo::import::musicxml {

// A change to the chord's notes: a <degree> element.
struct Degree {
  std::string value;  // 1 to 13
  std::string alter;  // semitones, "-1", "0", "1"
  std::string type;   // "add", "alter" or "subtract"
};

// The text of a <harmony> element's parts, as written.
struct WrittenHarmony {
  std::string root_step;  // "A" to "G"
  std::string root_alter;
  std::string kind;       // "major", "minor-seventh", "none" ...
  std::string kind_text;  // how the score prints the kind, if it says
  std::vector<Degree> degrees;
  std::string bass_step;  // empty for none
  std::string bass_alter;
  std::string inversion;  // 1: the third in the bass, 2: the fifth ...
};

struct HarmonyReading {
  std::string symbol;  // empty for no chord (kind "none")
  // What of the written chord could not be carried over, for the report.
  std::optional<std::string> note;
};

// The chord of a harmony. Each kind is read as the chord table's chord of
// the same notes (the augmented sixths as the dominant sevenths they sound
// as, Tristan as half-diminished); the degrees then add, alter or take away
// notes, and what the table does not name is written as an interval list.
// A kind "other", or one the table does not know, is read from its printed
// text where that is a chord quality, else as a major triad (the note says
// so). Nothing when the root or bass is no note, or the analyser cannot
// spell the chord.
std::optional<HarmonyReading> read_harmony(const WrittenHarmony& harmony);

// The chord as the score names it, for the report: "C" + the kind's printed
// text or name.
std::string written_name(const WrittenHarmony& harmony);

}  // namespace sorvo::import::musicxml
