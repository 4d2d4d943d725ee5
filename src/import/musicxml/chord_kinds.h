// The chord kinds of MusicXML's <kind> element and the notes each names, as
// the analyser spells them: the one table by which scores are read and
// written, so that a chord written as a kind reads back as the same chord.
#pragma once

#include <array>
#include <string_view>

namespace sorvo::import::musicxml {

struct Kind {
  std::string_view name;       // the value of <kind>
  std::string_view intervals;  // above the root, as the analyser reads them
};

// Every kind MusicXML names but "none" and "other". The sevenths of the
// diminished seventh and the augmented sixths are spelled as the chord table
// spells the chords they sound as.
inline constexpr std::array<Kind, 31> kinds = {{
    {"major", "3.5"},
    {"minor", "b3.5"},
    {"augmented", "3.#5"},
    {"diminished", "b3.b5"},
    {"dominant", "3.5.b7"},
    {"major-seventh", "3.5.7"},
    {"minor-seventh", "b3.5.b7"},
    {"diminished-seventh", "b3.b5.6"},
    {"augmented-seventh", "3.#5.b7"},
    {"half-diminished", "b3.b5.b7"},
    {"major-minor", "b3.5.7"},
    {"major-sixth", "3.5.6"},
    {"minor-sixth", "b3.5.6"},
    {"dominant-ninth", "3.5.b7.9"},
    {"major-ninth", "3.5.7.9"},
    {"minor-ninth", "b3.5.b7.9"},
    {"dominant-11th", "3.5.b7.9.11"},
    {"major-11th", "3.5.7.9.11"},
    {"minor-11th", "b3.5.b7.9.11"},
    {"dominant-13th", "3.5.b7.9.11.13"},
    {"major-13th", "3.5.7.9.11.13"},
    {"minor-13th", "b3.5.b7.9.11.13"},
    {"suspended-second", "2.5"},
    {"suspended-fourth", "4.5"},
    {"Neapolitan", "3.5"},
    {"Italian", "3.b7"},
    {"French", "3.b5.b7"},
    {"German", "3.5.b7"},
    {"pedal", "1"},
    {"power", "5"},
    {"Tristan", "b3.b5.b7"},
}};

// A degree a <degree> element adds is measured from a dominant chord (and an
// altered one the kind does not hold, likewise): major and perfect
// intervals but for the minor seventh. The alteration of that chord's degree
// at this index (0 for the root).
constexpr int dominant_alteration(int index) { return index == 6 ? -1 : 0; }

}  // namespace sorvo::import::musicxml
