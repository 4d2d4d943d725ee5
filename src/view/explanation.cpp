/*
 * Turns a chord and its reading into the words shown when its label is pointed at. The chord's
 * written suffix is named from a fixed table, and its intervals give a broader kind; both are
 * merged so the same idea is not said twice. The reading's alternative then adds where the chord
 * stands in the key. {key}, {target} and {passing} stay as placeholders for the page to fill, so
 * the same text can serve every tune and transposition.
 */
#include "view/explanation.h"

#include <array>
#include <string_view>
#include <utility>

#include "chords/chord_kind.h"
#include "theory/visitor.h"

namespace sorvo::view {
namespace {

// Each kind as a kind of chord.
std::string_view kind_words(ChordKind kind) {
  switch (kind) {
    case ChordKind::DominantSeventh: return "a dominant seventh chord";
    case ChordKind::Major: return "a major chord";
    case ChordKind::MinorSixth: return "a minor sixth chord";
    case ChordKind::MinorSeventh: return "a minor seventh chord";
    case ChordKind::MinorMajorSeventh: return "a minor-major seventh chord";
    case ChordKind::Minor: return "a minor chord";
    case ChordKind::HalfDiminished: return "a half-diminished seventh chord";
    case ChordKind::Diminished: return "a diminished seventh chord";
  }
  // Reached only for a kind value outside the cases above.
  return "a chord";
}

// The chord types of the chart vocabulary by the suffix they print with, in
// words. A type whose words are its kind's says nothing more.
constexpr auto type_words = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"", "major triad"},
    {"Maj7", "major seventh"},
    {"Maj9", "major ninth"},
    {"6", "major sixth"},
    {"69", "six-nine"},
    {"Maj7#11", "major seventh, sharp eleventh"},
    {"sus", "suspended fourth"},
    {"7sus", "seventh, suspended fourth"},
    {"9sus", "ninth, suspended fourth"},
    {"m", "minor triad"},
    {"m7", "minor seventh"},
    {"m9", "minor ninth"},
    {"m11", "minor eleventh"},
    {"m6", "minor sixth"},
    {"mMaj7", "minor-major seventh"},
    {"m7b5", "half-diminished seventh"},
    {"dim7", "diminished seventh"},
    {"7", "dominant seventh"},
    {"9", "ninth"},
    {"13", "thirteenth"},
    {"7b9", "seventh, flat ninth"},
    {"13b9", "thirteenth, flat ninth"},
    {"7#9", "seventh, sharp ninth"},
    {"13#9", "thirteenth, sharp ninth"},
    {"7b5", "seventh, flat fifth"},
    {"9b5", "ninth, flat fifth"},
    {"7#5", "augmented seventh"},
    {"9#5", "augmented ninth"},
    {"7#5#9", "augmented seventh, sharp ninth"},
    {"7b5b9", "seventh, flat fifth and ninth"},
    {"7#5b9", "augmented seventh, flat ninth"},
    {"7b5#9", "seventh, flat fifth, sharp ninth"},
    {"7#11", "seventh, sharp eleventh"},
    {"9#11", "ninth, sharp eleventh"},
    {"+", "augmented triad"},
});

// The written type in words: from the table, or its intervals for a type
// written as a list ("3.5.b7.b13").
std::string written_type(const Chord& chord) {
  // The suffix is matched whole against each table entry, so "7" and "7b9" never match each other.
  const std::string& suffix = chord.type_name();
  for (const auto& [name, words] : type_words) {
    if (name == suffix) return std::string(words);
  }
  // A suffix outside the table is shown as written, without a leading ':' if it has one.
  return suffix.starts_with(':') ? suffix.substr(1) : suffix;
}

// "a major triad", "a major chord (major sixth)", "a dominant seventh chord",
// "a chord (suspended fourth)".
std::string chord_words(const Chord& chord) {
  // A chord whose intervals fit no kind is still described, by its written type alone.
  const std::optional<ChordKind> kind = chord_kind::of_intervals(chord.intervals());
  const std::string type = written_type(chord);
  // For example, with no kind and suffix "sus": "a chord (suspended fourth)".
  if (!kind) return "a chord (" + type + ")";
  const std::string_view kind_text = kind_words(*kind);
  // Triads say their type alone ("a major triad") rather than "a major chord (major triad)".
  if (type == "major triad" || type == "minor triad") return "a " + type;
  // When the type repeats the kind, as "dominant seventh" in "a dominant seventh chord", the kind
  // alone is said; otherwise the type follows in brackets, as in "a major chord (major sixth)".
  if (kind_text == "a " + type + " chord") return std::string(kind_text);
  return std::string(kind_text) + " (" + type + ")";
}

// The key stays as {key}, so the text does not depend on the key's name.
std::string degree_words(Numeral numeral) { return "the " + numeral.text() + " of {key}"; }

std::string resolution_words(const Numeral& target, bool heads_chain, bool with_arrow, bool through_passing) {
  std::string words = "the dominant of " + (target.is_tonic() ? std::string("{key}") : degree_words(target));
  // The resolution is named only when its arrow is drawn; through_passing picks the wording that
  // also names {passing}.
  if (with_arrow) words += through_passing ? ", resolving to {target} through the passing chord {passing}" : ", resolving to {target}";
  if (heads_chain) words += "; it heads a chain of dominants";
  return words;
}

}  // namespace

// The words are built from the chord's own suffix and intervals and the reading's alternative;
// nothing here names a real key or chord, so equal texts from different tunes come out equal.
std::string explanation(const Reading& reading, const Chord& written, bool with_arrow, bool through_passing) {
  const std::string chord = chord_words(written);
  return std::visit(overloaded{
                        [&](const reading::OnDegree& r) { return chord + " on " + degree_words(r.numeral); },
                        [&](const reading::UnresolvedDominant& r) {
                          // Unlike Dominant, no target is named, only the degree the chord sits
                          // on.
                          return chord + " on " + degree_words(r.numeral) + ", a dominant that does not resolve here";
                        },
                        [&](const reading::Dominant& r) {
                          // Prints, for example, "a dominant seventh chord, the dominant of the II
                          // of {key}, resolving to {target}".
                          return chord + ", " + resolution_words(r.target, r.heads_chain, with_arrow, through_passing);
                        },
                        [&](const reading::TritoneSubstitute& r) {
                          // Same words as a dominant, with the substitution said first.
                          return chord + ", the tritone substitute for " +
                                 resolution_words(r.target, r.heads_chain, with_arrow, through_passing);
                        },
                        [&](const reading::NoReading&) { return chord + " with no reading in {key}"; },
                    },
                    reading.function);
}

}  // namespace sorvo::view
