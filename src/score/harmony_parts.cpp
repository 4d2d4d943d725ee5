#include "score/harmony_parts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "chords/chord_qualities.h"
#include "chords/interval_list.h"
#include "import/musicxml/chord_kinds.h"

namespace sorvo::score {
namespace {

// The intervals of one degree (all the ninths, say) of a sorted list.
std::vector<Interval> of_degree(const IntervalList& intervals, int index) {
  std::vector<Interval> found;
  for (const Interval interval : intervals) {
    if (interval.i() == index) found.push_back(interval);
  }
  return found;
}

// The degrees that turn the kind's intervals into the chord's, degree by
// degree from the root up: a degree the chord lacks is taken away, one the
// kind lacks added, and one both have but differently altered is moved to
// the chord's first and the chord's others added. Nothing when the kind
// cannot serve.
std::optional<std::vector<DegreeChange>> changes(const IntervalList& kind, const IntervalList& chord) {
  std::vector<DegreeChange> result;
  for (int index = 0; index < 13; ++index) {
    const std::vector<Interval> has = of_degree(kind, index);
    const std::vector<Interval> wanted = of_degree(chord, index);
    if (has == wanted) continue;
    const int value = index + 1;
    if (wanted.empty()) {
      // The root cannot be taken away: no kind without the root serves.
      if (value == 1) return std::nullopt;
      result.push_back({value, 0, "subtract"});
      continue;
    }
    // An altered degree is measured from the kind's, an added one from a
    // dominant chord's.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      const bool alter = i == 0 && !has.empty();
      const int from = alter ? has.front().alt() : import::musicxml::dominant_alteration(index);
      result.push_back({value, wanted[i].alt() - from, alter ? "alter" : "add"});
    }
  }
  return result;
}

// Kinds of classical harmony, which notation programs print as such ("It+6")
// rather than as a chord symbol: a lead sheet writes their notes otherwise.
constexpr std::array<std::string_view, 5> classical_kinds = {"Neapolitan", "Italian", "French", "German", "Tristan"};

// Each kind's intervals, read once.
const std::vector<IntervalList>& kind_intervals() {
  static const std::vector<IntervalList> lists = [] {
    std::vector<IntervalList> read;
    for (const import::musicxml::Kind& kind : import::musicxml::kinds) read.push_back(interval_list::of_string(kind.intervals));
    return read;
  }();
  return lists;
}

}  // namespace

HarmonyParts harmony_parts(const Chord& chord, std::string_view symbol) {
  HarmonyParts parts{chord.root(), "", std::nullopt, {}, std::nullopt};
  // The kind that needs the fewest degrees; the first of the table on a tie.
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  for (std::size_t k = 0; k < import::musicxml::kinds.size(); ++k) {
    if (std::ranges::find(classical_kinds, import::musicxml::kinds[k].name) != classical_kinds.end()) continue;
    std::optional<std::vector<DegreeChange>> degrees = changes(kind_intervals()[k], chord.intervals());
    if (degrees && degrees->size() < fewest) {
      fewest = degrees->size();
      parts.kind = import::musicxml::kinds[k].name;
      parts.degrees = std::move(*degrees);
    }
  }
  // A list of intervals with a name is printed by name; one without, by
  // the kind and degrees alone.
  const std::string shown = chord_qualities::shown_symbol(symbol, chord);
  std::string_view suffix = std::string_view(shown).substr(chord.root().to_string().size());
  suffix = suffix.substr(0, suffix.find('/'));
  if (!suffix.starts_with(':')) parts.text = std::string(suffix);
  if (chord.bass() != chord.root()) parts.bass = chord.bass();
  return parts;
}

}  // namespace sorvo::score
