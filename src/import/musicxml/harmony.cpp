#include "import/musicxml/harmony.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "chords/chord_qualities.h"
#include "chords/interval_list.h"
#include "import/chord_symbol.h"
#include "import/musicxml/chord_kinds.h"
#include "import/musicxml/numbers.h"
#include "import/qualities.h"
#include "theory/errors.h"
#include "theory/note.h"
#include "theory/utils.h"

namespace sorvo::import::musicxml {

namespace {

// A step "A" to "G" with an alteration of up to two semitones either way.
std::optional<Note> note_of(std::string_view step, std::string_view alter) {
  step = utils::trimmed(step);
  if (step.size() != 1 || step.front() < 'A' || step.front() > 'G') return std::nullopt;
  std::optional<int> semitones = utils::trimmed(alter).empty() ? 0 : whole_number(alter);
  if (!semitones || *semitones < -2 || *semitones > 2) return std::nullopt;
  return Note::of_n_alt((step.front() - 'A' + 5) % 7, *semitones);
}

std::optional<IntervalList> kind_intervals(const WrittenHarmony& harmony) {
  std::string_view kind = utils::trimmed(harmony.kind);
  if (kind.empty()) kind = "major";  // the element's default
  auto row = std::ranges::find(kinds, kind, &Kind::name);
  if (row != kinds.end()) return interval_list::of_string(row->intervals);
  std::string_view text = utils::trimmed(harmony.kind_text);
  std::optional<std::string_view> quality = chord_qualities::intervals(qualities::from_word_spelling(text));
  if (text.empty() || !quality) return std::nullopt;
  return interval_list::of_string(*quality);
}

// Applies one degree to the chord's notes, starting from the kind's; false
// when it cannot be (a degree or alteration out of range, or taking away the
// root). An added degree is measured from a dominant chord, an altered one
// from the note the kind holds (from a dominant chord's where it holds none);
// either replaces what the chord holds of that degree only when altering.
bool apply(const Degree& degree, const IntervalList& kind, IntervalList& intervals) {
  std::optional<int> value = whole_number(degree.value);
  std::optional<int> alter = utils::trimmed(degree.alter).empty() ? 0 : whole_number(degree.alter);
  std::string_view type = utils::trimmed(degree.type);
  if (!value || !alter || *value < 1 || *value > 13) return false;
  const int index = *value - 1;
  auto same_degree = [&](Interval interval) { return interval.i() == index; };
  if (type == "subtract") {
    if (*value == 1) return false;
    std::erase_if(intervals, same_degree);
    return true;
  }
  if (type != "add" && type != "alter") return false;
  int base = dominant_alteration(index);
  if (auto held = std::ranges::find_if(kind, same_degree); type == "alter" && held != kind.end()) base = held->alt();
  const int alteration = base + *alter;
  if (alteration < -2 || alteration > 2) return false;
  const Interval changed = Interval::of_i_alt(index, alteration);
  if (type == "alter") std::erase_if(intervals, same_degree);
  if (std::ranges::find(intervals, changed) == intervals.end()) {
    intervals.insert(std::ranges::upper_bound(intervals, changed), changed);
  }
  return true;
}

std::string bass_of(const WrittenHarmony& harmony, Note root, const IntervalList& intervals, bool& unreadable) {
  if (!utils::trimmed(harmony.bass_step).empty()) {
    std::optional<Note> bass = note_of(harmony.bass_step, harmony.bass_alter);
    unreadable = !bass;
    return bass ? bass->to_string() : "";
  }
  if (utils::trimmed(harmony.inversion).empty()) return "";
  std::optional<int> inversion = whole_number(harmony.inversion);
  if (!inversion || *inversion < 0 || *inversion > static_cast<int>(intervals.size())) {
    unreadable = true;
    return "";
  }
  if (*inversion == 0) return "";
  try {
    return root.add_interval(intervals[static_cast<std::size_t>(*inversion - 1)]).to_string();
  } catch (const Error&) {
    unreadable = true;
    return "";
  }
}

// "#", "bb" ...: an alteration as written in a chord name.
std::string accidentals(std::string_view alter) {
  std::optional<int> semitones = whole_number(alter);
  if (!semitones || std::abs(*semitones) > 2) return "";
  return std::string(static_cast<std::size_t>(std::abs(*semitones)), *semitones > 0 ? '#' : 'b');
}

}  // namespace

std::string written_name(const WrittenHarmony& harmony) {
  std::string name = std::string(utils::trimmed(harmony.root_step)) + accidentals(harmony.root_alter);
  std::string_view text = utils::trimmed(harmony.kind_text);
  std::string_view kind = utils::trimmed(harmony.kind);
  if (!text.empty()) {
    name.append(text);
  } else if (!kind.empty() && kind != "major") {
    name.append(" ").append(kind);
  }
  std::string changes;
  for (const Degree& degree : harmony.degrees) {
    changes.append(changes.empty() ? "(" : ", ").append(utils::trimmed(degree.type)).append(" ");
    changes.append(accidentals(degree.alter)).append(utils::trimmed(degree.value));
  }
  if (!changes.empty()) name += changes + ")";
  if (std::string_view bass = utils::trimmed(harmony.bass_step); !bass.empty()) {
    name += "/" + std::string(bass) + accidentals(harmony.bass_alter);
  }
  return name;
}

std::optional<HarmonyReading> read_harmony(const WrittenHarmony& harmony) {
  if (utils::trimmed(harmony.kind) == "none") return HarmonyReading{"", std::nullopt};
  std::optional<Note> root = note_of(harmony.root_step, harmony.root_alter);
  if (!root) return std::nullopt;
  HarmonyReading reading;
  bool lost = false;
  // Kind "other" is spelled by its added degrees alone; without any, by its
  // printed text where that is a chord quality.
  const bool spelled_by_degrees = utils::trimmed(harmony.kind) == "other" && !harmony.degrees.empty();
  std::optional<IntervalList> intervals = spelled_by_degrees ? IntervalList{} : kind_intervals(harmony);
  if (!intervals) {
    intervals = utils::trimmed(harmony.kind) == "other" ? IntervalList{} : interval_list::of_string("3.5");
    lost = true;
  }
  const IntervalList kind = *intervals;
  for (const Degree& degree : harmony.degrees) lost = !apply(degree, kind, *intervals) || lost;
  if (intervals->empty()) intervals->push_back(Interval::of_i_alt(0, 0));
  bool bass_lost = false;
  std::string bass = bass_of(harmony, *root, *intervals, bass_lost);
  std::optional<SymbolReading> symbol = interval_symbol(root->to_string(), interval_list::to_string(*intervals), bass);
  if (!symbol) return std::nullopt;
  reading.symbol = symbol->symbol;
  if (lost || bass_lost || symbol->respelled) reading.note = written_name(harmony) + " read as " + reading.symbol;
  return reading;
}

}  // namespace sorvo::import::musicxml
