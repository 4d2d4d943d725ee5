#include "chords/roman_chord.h"

#include <algorithm>

#include "chords/chord_kind.h"
#include "theory/utils.h"

namespace sorvo {

// A single '#' or 'b', a numeral (the longest that fits: III before II before
// I, VII before VI before V), then the kind.
RomanChord RomanChord::of_string(std::string_view text) {
  std::size_t accidental = text.starts_with('#') || text.starts_with('b') ? 1 : 0;
  std::size_t numeral = Roman::numeral_length(text.substr(accidental));
  if (numeral == 0) throw Failure("Invalid roman chord: " + std::string(text));
  std::size_t roman_length = accidental + numeral;
  return of_root_kind(Roman::of_string(text.substr(0, roman_length)), text.substr(roman_length));
}

// The stored kind is the table's own view, never the caller's text.
std::optional<RomanChord> RomanChord::match_root_kind(Roman root, std::string_view kind) {
  const auto& names = chord_kind::kind_names;
  auto name = std::ranges::find(names, kind);
  if (name == names.end()) return std::nullopt;
  return RomanChord(root, *name);
}

RomanChord RomanChord::of_root_kind(Roman root, std::string_view kind) {
  if (auto chord = match_root_kind(root, kind)) return *chord;
  throw Failure("Invalid kind: " + std::string(kind));
}

std::string RomanChord::to_string() const {
  std::string text = root_.to_string();
  text += kind_;
  return text;
}

int RomanChord::compare(const RomanChord& a, const RomanChord& b) {
  if (a.root_ != b.root_) return utils::sign(a.root_ <=> b.root_);
  return utils::sign(a.kind_ <=> b.kind_);
}

std::vector<RomanChord> roman_chords(std::initializer_list<std::string_view> texts) {
  std::vector<RomanChord> chords;
  chords.reserve(texts.size());
  for (std::string_view text : texts) chords.push_back(RomanChord::of_string(text));
  return chords;
}

std::optional<RomanChord> roman_reading(Note root, std::string_view kind, Note tonic) {
  const std::optional<Interval> above = root.try_sub_note(tonic);
  if (!above) return std::nullopt;
  return RomanChord::match_root_kind(Roman::of_interval(*above), kind);
}

std::optional<RomanChord> roman_reading(const SimplifiedChord& chord, Note tonic) {
  return roman_reading(chord.root(), chord.kind(), tonic);
}

}  // namespace sorvo
