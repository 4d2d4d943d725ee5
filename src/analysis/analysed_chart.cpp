#include "analysis/analysed_chart.h"

#include "theory/roman.h"

namespace sorvo {

std::string_view group_name(GroupKind kind) {
  switch (kind) {
    case GroupKind::Turnaround: return "turnaround";
    case GroupKind::TwoFive: return "ii-v";
    case GroupKind::DominantChain: return "dominant-chain";
    case GroupKind::PassingChord: return "passing-chord";
  }
  return "";
}

std::string_view arrow_name(ArrowKind kind) {
  switch (kind) {
    case ArrowKind::Resolve: return "resolve";
    case ArrowKind::Substitute: return "subresolve";
    case ArrowKind::ThroughPassing: return "passing";
  }
  return "";
}

std::string numeral(const Key& key, const Note& root) {
  const std::optional<Interval> degree = root.try_sub_note(key.tonic);
  return degree ? Roman::of_interval(*degree).to_string() : "";
}

}  // namespace sorvo
