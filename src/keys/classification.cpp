#include "keys/classification.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "chords/diatonic_chords.h"
#include "keys/class_chords.h"

namespace sorvo::keys {
namespace {

// One step of a classification: when the test holds for the element's roman
// chord, the element has the class.
struct ClassTest {
  std::function<bool(const RomanChord&)> holds;
  ChordClass chord_class;
};
using ClassTests = std::vector<ClassTest>;

std::function<bool(const RomanChord&)> is_chord(std::string_view text) {
  return [chord = RomanChord::of_string(text)](const RomanChord& r) { return r == chord; };
}
std::function<bool(const RomanChord&)> member_of(const std::vector<RomanChord>& list) {
  return [&list](const RomanChord& r) { return std::ranges::find(list, r) != list.end(); };
}
std::function<bool(const RomanChord&)> kind_is(std::string_view kind) {
  return [kind](const RomanChord& r) { return r.kind() == kind; };
}

const ClassTests& major_class_tests() {
  static const ClassTests tests = {
      {is_chord("IMaj"), ChordClass::Tonic},
      {member_of(major_diatonic_chords()), ChordClass::Diatonic},
      {member_of(major_dominant_chords()), ChordClass::Dominant},
      {member_of(major_secondary_dominant_chords()), ChordClass::SecondaryDominant},
      {member_of(major_substitute_dominant_chords()), ChordClass::SubstituteDominant},
      {kind_is("dim"), ChordClass::Diminished},
      {member_of(major_borrowed_chords()), ChordClass::Borrowed},
  };
  return tests;
}

const ClassTests& minor_class_tests() {
  static const ClassTests tests = {
      {member_of(minor_tonic_chords()), ChordClass::Tonic},
      {member_of(minor_diatonic_chords()), ChordClass::Diatonic},
      {member_of(minor_dominant_chords()), ChordClass::Dominant},
      {member_of(minor_secondary_dominant_chords()), ChordClass::SecondaryDominant},
      {member_of(minor_substitute_dominant_chords()), ChordClass::SubstituteDominant},
      {kind_is("dim"), ChordClass::Diminished},
  };
  return tests;
}

const TimedChord& representative_chord(const AnalysisElement& element) {
  return element.get_if<AnalysisElement::Turnaround>() != nullptr ? first_chord(element)
                                                                  : last_chord(element);
}

std::vector<Key> keys_on(std::span<const std::string_view> tonics, bool is_minor) {
  std::vector<Key> keys;
  for (std::string_view tonic : tonics) keys.push_back(Key{Note::of_string(tonic), is_minor});
  return keys;
}

}  // namespace

const std::vector<Key>& candidate_keys() {
  static const std::vector<Key> keys = [] {
    constexpr std::array<std::string_view, 12> major_tonics = {"Gb", "Db", "Ab", "Eb", "Bb", "F",
                                                               "C",  "G",  "D",  "A",  "E",  "B"};
    constexpr std::array<std::string_view, 12> minor_tonics = {"Eb", "Bb", "F",  "C",  "G",  "D",
                                                               "A",  "E",  "B",  "F#", "C#", "G#"};
    std::vector<Key> all = keys_on(major_tonics, false);
    for (const Key& key : keys_on(minor_tonics, true)) all.push_back(key);
    return all;
  }();
  return keys;
}

ChordClass classify(const AnalysisElement& element, const Key& key) {
  const auto reading = roman_reading(representative_chord(element).simplified, key.tonic);
  if (!reading) return ChordClass::Unclassified;
  for (const ClassTest& test : key.is_minor ? minor_class_tests() : major_class_tests()) {
    if (test.holds(*reading)) return test.chord_class;
  }
  return ChordClass::Unclassified;
}

ClassArray classify_all(std::span<const AnalysisElement> elements, const Key& key) {
  ClassArray classes;
  classes.reserve(elements.size());
  for (const AnalysisElement& element : elements) classes.push_back(classify(element, key));
  return classes;
}

bool fits_key(std::span<const AnalysisElement> elements, const Key& key) {
  return std::ranges::none_of(elements, [&](const AnalysisElement& element) {
    return classify(element, key) == ChordClass::Unclassified;
  });
}

}  // namespace sorvo::keys
