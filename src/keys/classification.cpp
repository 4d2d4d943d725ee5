#include "keys/classification.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "chords/chord_kind.h"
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
std::function<bool(const RomanChord&)> kind_is(ChordKind kind) {
  return [kind](const RomanChord& r) { return r.kind() == kind; };
}

const ClassTests& major_class_tests() {
  static const ClassTests tests = {
      {is_chord("IMaj"), ChordClass::Tonic},
      {member_of(major_diatonic_chords()), ChordClass::Diatonic},
      {member_of(major_dominant_chords()), ChordClass::Dominant},
      {member_of(major_secondary_dominant_chords()), ChordClass::SecondaryDominant},
      {member_of(major_substitute_dominant_chords()), ChordClass::SubstituteDominant},
      {kind_is(ChordKind::Diminished), ChordClass::Diminished},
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
      {kind_is(ChordKind::Diminished), ChordClass::Diminished},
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

namespace {

// The class of a chord of the given root and kind in the key, by the tests.
ChordClass class_by_tests(Note root, std::optional<ChordKind> kind, const Key& key) {
  if (!kind) return ChordClass::Unclassified;
  const auto reading = roman_reading(root, *kind, key.tonic);
  if (!reading) return ChordClass::Unclassified;
  for (const ClassTest& test : key.is_minor ? minor_class_tests() : major_class_tests()) {
    if (test.holds(*reading)) return test.chord_class;
  }
  return ChordClass::Unclassified;
}

// Every spelled note (seven letters, five alterations) and every kind (no
// kind last), each with an index into a key's row below.
constexpr int alterations = 5;
constexpr int notes = Note::count;
constexpr int kinds = static_cast<int>(chord_kind::count) + 1;

Note note_of(int index) { return Note::of_n_alt(index / alterations, index % alterations - 2); }

// The class of a chord of each root and kind (a cell) in each key: the
// analysis asks about the same few cells over and over, so each answer is
// worked out the first time it is asked for and only read after that.
ChordClass class_of_cell(std::size_t cell, const Key& key) {
  static std::array<std::array<std::optional<ChordClass>, notes * kinds>, notes * 2> known;
  std::optional<ChordClass>& known_class =
      known[static_cast<std::size_t>(key.tonic.index() * 2 + (key.is_minor ? 1 : 0))][cell];
  if (!known_class) {
    const int root = static_cast<int>(cell) / kinds;
    const int kind = static_cast<int>(cell) % kinds;
    const std::optional<ChordKind> cell_kind =
        kind < static_cast<int>(chord_kind::count) ? std::optional(chord_kind::all[static_cast<std::size_t>(kind)]) : std::nullopt;
    known_class = class_by_tests(note_of(root), cell_kind, key);
  }
  return *known_class;
}

// Where an element's representative chord sits in a key's row.
std::size_t cell_of(const AnalysisElement& element) {
  const SimplifiedChord& chord = representative_chord(element).simplified;
  const std::size_t kind = chord.kind() ? chord_kind::index(*chord.kind()) : chord_kind::count;
  return static_cast<std::size_t>(chord.root().index() * kinds) + kind;
}

// The candidates that classify a chord of the cell, with its class in each:
// what an element of that cell adds to a chart's class table. Worked out the
// first time, like the classes.
const ClassRow& candidate_classes(std::size_t cell) {
  static std::array<std::optional<ClassRow>, notes * kinds> known;
  std::optional<ClassRow>& row = known[cell];
  if (!row) {
    std::vector<CandidateClass> classes;
    for (std::size_t c = 0; c < candidate_keys().size(); ++c) {
      const ChordClass chord_class = class_of_cell(cell, candidate_keys()[c]);
      if (chord_class != ChordClass::Unclassified) classes.push_back({static_cast<std::uint8_t>(c), chord_class});
    }
    row.emplace(std::move(classes));
  }
  return *row;
}

}  // namespace

ChordClass classify(const AnalysisElement& element, const Key& key) {
  return class_of_cell(cell_of(element), key);
}

ClassTable classify_in_candidates(std::span<const AnalysisElement> elements) {
  std::vector<const ClassRow*> rows;
  rows.reserve(elements.size());
  std::size_t entries = 0;
  for (const AnalysisElement& element : elements) {
    rows.push_back(&candidate_classes(cell_of(element)));
    entries += rows.back()->classes().size();
  }
  ClassTable table(candidate_keys().size());
  table.reserve(elements.size(), entries);
  for (const ClassRow* row : rows) table.add_element(*row);
  return table;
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
