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
  return element.get_if<element::Turnaround<TimedChord>>() != nullptr ? first_chord(element)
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

// The class of every roman chord in a major and in a minor key, by the
// tests: the analysis asks about the same few hundred chords over and over,
// so every answer is worked out at once, the first time one is needed, and
// only read after that.
class RomanChordClasses {
 public:
  RomanChordClasses() {
    for (bool is_minor : {false, true}) {
      for (int numeral = 0; numeral < Roman::count; ++numeral) {
        for (ChordKind kind : chord_kind::all) {
          const RomanChord chord(Roman::at(numeral), kind);
          classes_[cell(chord, is_minor)] = class_by_tests(chord, is_minor ? minor_class_tests() : major_class_tests());
        }
      }
    }
  }

  ChordClass of(const RomanChord& chord, bool is_minor) const { return classes_[cell(chord, is_minor)]; }

 private:
  static std::size_t cell(const RomanChord& chord, bool is_minor) {
    const std::size_t numeral = static_cast<std::size_t>(chord.root().index()) + (is_minor ? Roman::count : 0);
    return numeral * chord_kind::count + chord_kind::index(chord.kind());
  }
  static ChordClass class_by_tests(const RomanChord& chord, const ClassTests& tests) {
    for (const ClassTest& test : tests) {
      if (test.holds(chord)) return test.chord_class;
    }
    return ChordClass::Unclassified;
  }

  std::array<ChordClass, 2 * Roman::count * chord_kind::count> classes_{};
};

// The class in the key of a chord of the root and kind; Unclassified for a
// chord of no kind or without a roman reading.
ChordClass class_of_chord(Note root, std::optional<ChordKind> kind, const Key& key) {
  static const RomanChordClasses classes;
  if (!kind) return ChordClass::Unclassified;
  const std::optional<RomanChord> reading = roman_reading(root, *kind, key.tonic);
  if (!reading) return ChordClass::Unclassified;
  return classes.of(*reading, key.is_minor);
}

// The candidates that classify a chord, with its class in each: what an
// element adds to a chart's class table. A chord's row depends on its root
// and kind only, so there is one row for each root (the 35 spelled notes) and
// each kind (no kind last), all worked out at once like the classes.
class CandidateRows {
 public:
  CandidateRows() {
    rows_.reserve(static_cast<std::size_t>(Note::count) * kinds);
    for (int root = 0; root < Note::count; ++root) {
      for (ChordKind kind : chord_kind::all) rows_.push_back(row_of(Note::at(root), kind));
      rows_.push_back(row_of(Note::at(root), std::nullopt));
    }
  }

  const ClassRow& of(const SimplifiedChord& chord) const {
    const std::size_t kind = chord.kind() ? chord_kind::index(*chord.kind()) : chord_kind::count;
    return rows_[static_cast<std::size_t>(chord.root().index()) * kinds + kind];
  }

 private:
  static constexpr std::size_t kinds = chord_kind::count + 1;

  static ClassRow row_of(Note root, std::optional<ChordKind> kind) {
    std::vector<CandidateClass> classes;
    for (std::size_t c = 0; c < candidate_keys().size(); ++c) {
      const ChordClass chord_class = class_of_chord(root, kind, candidate_keys()[c]);
      if (chord_class != ChordClass::Unclassified) classes.push_back({static_cast<std::uint8_t>(c), chord_class});
    }
    return ClassRow(std::move(classes));
  }

  std::vector<ClassRow> rows_;
};

const ClassRow& candidate_classes(const AnalysisElement& element) {
  static const CandidateRows rows;
  return rows.of(representative_chord(element).simplified);
}

}  // namespace

ChordClass classify(const AnalysisElement& element, const Key& key) {
  const SimplifiedChord& chord = representative_chord(element).simplified;
  return class_of_chord(chord.root(), chord.kind(), key);
}

ClassTable classify_in_candidates(std::span<const AnalysisElement> elements) {
  std::vector<const ClassRow*> rows;
  rows.reserve(elements.size());
  std::size_t entries = 0;
  for (const AnalysisElement& element : elements) {
    rows.push_back(&candidate_classes(element));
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
