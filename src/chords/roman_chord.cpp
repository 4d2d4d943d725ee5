/*
 * Parses roman chord text by splitting off an optional accidental and the longest numeral, then
 * reading the rest as a kind name. Printing joins the numeral and the kind name back together.
 * roman_reading measures a chord's root against a tonic to get its numeral.
 */
#include "chords/roman_chord.h"

#include "chords/chord_kind.h"
#include "theory/utils.h"

namespace sorvo {

// A single '#' or 'b', a numeral (the longest that fits: III before II before
// I, VII before VI before V), then the kind.
RomanChord RomanChord::of_string(std::string_view text) {
  // Only one leading accidental is stripped; a second '#' or 'b' is left for the numeral, which
  // then fails to match.
  std::size_t accidental = text.starts_with('#') || text.starts_with('b') ? 1 : 0;
  std::size_t numeral = Roman::numeral_length(text.substr(accidental));
  // A zero length means no numeral follows the accidental, so the kind is never looked at.
  if (numeral == 0) throw Failure("Invalid roman chord: " + std::string(text));
  std::size_t roman_length = accidental + numeral;
  // The kind text may be empty; whether that names a kind is left to chord_kind::of_name.
  const std::string_view kind_name = text.substr(roman_length);
  const std::optional<ChordKind> kind = chord_kind::of_name(kind_name);
  if (!kind) throw Failure("Invalid kind: " + std::string(kind_name));
  return RomanChord(Roman::of_string(text.substr(0, roman_length)), *kind);
}

std::string RomanChord::to_string() const {
  std::string text = root_.to_string();
  text += chord_kind::name(kind_);
  return text;
}

int RomanChord::compare(const RomanChord& a, const RomanChord& b) {
  if (a.root_ != b.root_) return utils::sign(a.root_ <=> b.root_);
  // Kinds compare by their name text rather than by enum order, so the order follows the suffix
  // that to_string prints.
  return utils::sign(chord_kind::name(a.kind_) <=> chord_kind::name(b.kind_));
}

std::vector<RomanChord> roman_chords(std::initializer_list<std::string_view> texts) {
  std::vector<RomanChord> chords;
  chords.reserve(texts.size());
  for (std::string_view text : texts) chords.push_back(RomanChord::of_string(text));
  return chords;
}

std::optional<RomanChord> roman_reading(Note root, ChordKind kind, Note tonic) {
  // No interval means the root cannot be spelled as a degree above the tonic, and that reads as no
  // roman chord.
  const std::optional<Interval> above = root.try_sub_note(tonic);
  if (!above) return std::nullopt;
  return RomanChord(Roman::of_interval(*above), kind);
}

std::optional<RomanChord> roman_reading(const SimplifiedChord& chord, Note tonic) {
  if (!chord.kind()) return std::nullopt;
  return roman_reading(chord.root(), *chord.kind(), tonic);
}

}  // namespace sorvo
