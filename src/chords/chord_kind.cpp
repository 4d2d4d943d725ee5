#include "chords/chord_kind.h"

#include <algorithm>

namespace sorvo::chord_kind {

namespace {

struct Rule {
  std::string_view kind;
  std::string_view required;  // the intervals a type must hold, as a list
};

// The first rule whose intervals a type holds names its kind, so the order
// decides: a 3 with a b7 is dominant whatever else is there, and b3.5.6.b7
// is m6 rather than m7.
constexpr std::array<Rule, 8> rules = {{
    {"7", "3.b7"},
    {"Maj", "3.5"},
    {"m6", "b3.5.6"},
    {"m7", "b3.5.b7"},
    {"mMaj7", "b3.5.7"},
    {"m", "b3.5"},
    {"m7b5", "b3.b5.b7"},
    {"dim", "b3.b5.6"},
}};

constexpr std::array<std::string_view, 8> names_of(const std::array<Rule, 8>& rules) {
  std::array<std::string_view, 8> names;
  std::ranges::transform(rules, names.begin(), &Rule::kind);
  return names;
}

const std::array<IntervalList, 8>& required_intervals() {
  static const std::array<IntervalList, 8> lists = [] {
    std::array<IntervalList, 8> parsed;
    std::ranges::transform(rules, parsed.begin(), [](const Rule& rule) { return interval_list::of_string(rule.required); });
    return parsed;
  }();
  return lists;
}

bool holds_all(const IntervalList& type, const IntervalList& required) {
  return std::ranges::all_of(required, [&](Interval interval) { return std::ranges::find(type, interval) != type.end(); });
}

}  // namespace

constexpr std::array<std::string_view, 8> kind_names = names_of(rules);

std::string_view of_intervals(const IntervalList& type) {
  const std::array<IntervalList, 8>& required = required_intervals();
  for (std::size_t row = 0; row < rules.size(); ++row) {
    if (holds_all(type, required[row])) return rules[row].kind;
  }
  return "??";
}

bool is_kind_name(std::string_view text) { return std::ranges::find(kind_names, text) != kind_names.end(); }

}  // namespace sorvo::chord_kind
