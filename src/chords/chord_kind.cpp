#include "chords/chord_kind.h"

#include <algorithm>

namespace sorvo::chord_kind {

namespace {

struct Rule {
  ChordKind kind;
  std::string_view required;  // the intervals a type must hold, as a list
};

// The first rule whose intervals a type holds names its kind, so the order
// decides: a 3 with a b7 is dominant whatever else is there, and b3.5.6.b7
// is m6 rather than m7.
constexpr std::array<Rule, count> rules = {{
    {ChordKind::DominantSeventh, "3.b7"},
    {ChordKind::Major, "3.5"},
    {ChordKind::MinorSixth, "b3.5.6"},
    {ChordKind::MinorSeventh, "b3.5.b7"},
    {ChordKind::MinorMajorSeventh, "b3.5.7"},
    {ChordKind::Minor, "b3.5"},
    {ChordKind::HalfDiminished, "b3.b5.b7"},
    {ChordKind::Diminished, "b3.b5.6"},
}};

const std::array<IntervalList, count>& required_intervals() {
  static const std::array<IntervalList, count> lists = [] {
    std::array<IntervalList, count> parsed;
    std::ranges::transform(rules, parsed.begin(), [](const Rule& rule) { return interval_list::of_string(rule.required); });
    return parsed;
  }();
  return lists;
}

bool holds_all(const IntervalList& type, const IntervalList& required) {
  return std::ranges::all_of(required, [&](Interval interval) { return std::ranges::find(type, interval) != type.end(); });
}

}  // namespace

std::optional<ChordKind> of_name(std::string_view text) {
  const auto found = std::ranges::find(names, text);
  if (found == names.end()) return std::nullopt;
  return all[static_cast<std::size_t>(found - names.begin())];
}

std::optional<ChordKind> of_intervals(const IntervalList& type) {
  const std::array<IntervalList, count>& required = required_intervals();
  for (std::size_t row = 0; row < rules.size(); ++row) {
    if (holds_all(type, required[row])) return rules[row].kind;
  }
  return std::nullopt;
}

}  // namespace sorvo::chord_kind

namespace sorvo {

std::string_view kind_name(ChordKind kind) { return chord_kind::name(kind); }

}  // namespace sorvo
