/*
 * Moves an analysed chart into the form a caller keeps, and names and reads the groups and arrows
 * of the analysis. The constructor copies the written chords, analysed chords and symbols into the
 * given memory resource, while the name, key, sections, regions and groups are moved. The other
 * functions are small visitors over the Group and Arrow variants, and the numeral helper spells a
 * root against a key's tonic.
 */
#include "analysis/analysed_chart.h"

#include <utility>

#include "theory/roman.h"
#include "theory/visitor.h"

namespace sorvo {

AnalysedChart::AnalysedChart(AnalysedChart&& chart, std::pmr::memory_resource* memory)
    : name(std::move(chart.name)),
      rhythm(chart.rhythm),
      key(std::move(chart.key)),
      sections(std::move(chart.sections)),
      bars(chart.bars),
      written(chart.written, memory),
      chords(chart.chords, memory),
      regions(std::move(chart.regions)),
      groups(std::move(chart.groups)),
      symbols(chart.symbols, memory),
      shown_beats(chart.shown_beats) {
  // Regions and groups were moved rather than copied, so they may still carry spare capacity from
  // the analysis; shrinking leaves only what they hold.
  regions.shrink_to_fit();
  groups.shrink_to_fit();
}

std::string_view group_name(const Group& group) {
  return std::visit(overloaded{
                        [](const group::Turnaround&) { return "turnaround"; },
                        [](const group::TwoFive&) { return "ii-v"; },
                        [](const group::DominantChain&) { return "dominant-chain"; },
                        [](const group::PassingChord&) { return "passing-chord"; },
                    },
                    group);
}

ChordSpan chords_of(const Group& group) {
  return std::visit([](const auto& held) { return held.chords; }, group);
}

std::string_view arrow_name(const Arrow& arrow) {
  return std::visit(overloaded{
                        [](const arrow::Resolve&) { return "resolve"; },
                        [](const arrow::Substitute&) { return "subresolve"; },
                        [](const arrow::ThroughPassing&) { return "passing"; },
                    },
                    arrow);
}

std::uint32_t target_of(const Arrow& arrow) {
  return std::visit([](const auto& held) { return held.target; }, arrow);
}

std::string numeral(const Key& key, const Note& root) {
  // The interval from the key's tonic to the root, when the two can be spelled against each other,
  // is what Roman turns into the degree text.
  const std::optional<Interval> degree = root.try_sub_note(key.tonic);
  return degree ? Roman::of_interval(*degree).to_string() : "";
}

}  // namespace sorvo
