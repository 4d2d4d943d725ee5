/*
 * Summarises an analysed chart as one line of counts and merges such lines into a TOTAL. summarise
 * reads the key regions for the key list, the key changes and the beats per key. It then reads
 * every analysed chord for the total beats and the dominant readings, and every group for the
 * pattern counts. The largest per-key beat total becomes home_beats. add_to_total sums counts and
 * beats, and summary_values turns a summary into strings in summary_columns order.
 */
#include "exporting/summary.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <variant>

#include "theory/visitor.h"

namespace sorvo::exporting {
namespace {

// Adds one to the counter for the group's variant alternative, whether or not the group is nested.
void count_group(const Group& group, ChartSummary& summary) {
  std::visit(overloaded{
                 [&](const group::Turnaround&) { ++summary.turnarounds; },
                 [&](const group::TwoFive&) { ++summary.two_fives; },
                 [&](const group::DominantChain&) { ++summary.dominant_chains; },
                 [&](const group::PassingChord&) { ++summary.passing_chords; },
             },
             group);
}

// Dominants of another degree than the tonic, and tritone substitutes of any,
// as their labels show them: a silent chord in a chain is its chain's.
void count_dominant(const Reading& reading, ChartSummary& summary) {
  if (reading.silent) return;
  if (const auto* dominant = std::get_if<reading::Dominant>(&reading.function)) {
    // A dominant whose target is the tonic is a plain dominant and is not counted: V7/ii counts,
    // and V7 of the key's tonic does not.
    if (!dominant->target.is_tonic()) ++summary.secondary_dominants;
  }
  if (std::holds_alternative<reading::TritoneSubstitute>(reading.function)) ++summary.substitute_dominants;
}

}  // namespace

ChartSummary summarise(const std::string& file, const AnalysedChart& chart) {
  ChartSummary summary;
  summary.file = file;
  summary.tune = chart.name;
  summary.chords = static_cast<std::int64_t>(chart.written.size());
  summary.bars = static_cast<std::int64_t>(chart.bars);
  summary.regions = static_cast<std::int64_t>(chart.regions.size());
  std::map<std::string, Rational> beats_in_key;
  std::string previous_key;
  for (const KeyRegionSpan& region : chart.regions) {
    const std::string key = region.key.name();
    // A region in the same key as the one before adds no key change, and the first region never
    // adds one.
    if (!previous_key.empty() && key != previous_key) ++summary.key_changes;
    previous_key = key;
    summary.keys += (summary.keys.empty() ? "" : " ") + key;
    Rational& beats = beats_in_key[key];
    // The region's chord range includes both of its ends, and its durations go to its key's pooled
    // total.
    for (std::uint32_t c = region.chords.first; c <= region.chords.last; ++c) beats += chart.chords[c].duration;
  }
  // Total beats come from every analysed chord, so home_beats over beats is the home key's share.
  for (const AnalysedChord& chord : chart.chords) {
    summary.beats += chord.duration;
    count_dominant(chord.reading, summary);
  }
  for (const Group& group : chart.groups) count_group(group, summary);
  // Beats of C 24 and G 8 give home_beats 24, and summary_values then shows 24/32 as 0.75.
  for (const auto& [key, beats] : beats_in_key) summary.home_beats = std::max(summary.home_beats, beats);
  return summary;
}

ChartSummary empty_total() {
  ChartSummary total;
  total.file = "TOTAL";
  return total;
}

void add_to_total(ChartSummary& total, const ChartSummary& chart) {
  total.chords += chart.chords;
  total.bars += chart.bars;
  total.regions += chart.regions;
  total.key_changes += chart.key_changes;
  total.home_beats += chart.home_beats;
  total.beats += chart.beats;
  total.two_fives += chart.two_fives;
  total.dominant_chains += chart.dominant_chains;
  total.turnarounds += chart.turnarounds;
  total.passing_chords += chart.passing_chords;
  total.secondary_dominants += chart.secondary_dominants;
  total.substitute_dominants += chart.substitute_dominants;
}

// The order must match summary_values exactly; row_line throws when a row's length differs from
// the column count.
const std::array<Column, 14> summary_columns = {{
    {"file", ColumnType::Text},
    {"tune", ColumnType::Text},
    {"chords", ColumnType::Number},
    {"bars", ColumnType::Number},
    {"regions", ColumnType::Number},
    {"keys", ColumnType::Text},
    {"home_share", ColumnType::Decimal},
    {"twofives", ColumnType::Number},
    {"dominant_chains", ColumnType::Number},
    {"turnarounds", ColumnType::Number},
    {"passing", ColumnType::Number},
    {"secondary_dominants", ColumnType::Number},
    {"substitute_dominants", ColumnType::Number},
    {"key_changes", ColumnType::Number},
}};

std::vector<std::string> summary_values(const ChartSummary& summary) {
  // A chart with no beats gets an empty share, which JSON Lines writes as null because the column
  // is not text.
  const std::string home_share = summary.beats == 0 ? "" : decimal(summary.home_beats / summary.beats);
  return {summary.file,
          summary.tune,
          std::to_string(summary.chords),
          std::to_string(summary.bars),
          std::to_string(summary.regions),
          summary.keys,
          home_share,
          std::to_string(summary.two_fives),
          std::to_string(summary.dominant_chains),
          std::to_string(summary.turnarounds),
          std::to_string(summary.passing_chords),
          std::to_string(summary.secondary_dominants),
          std::to_string(summary.substitute_dominants),
          std::to_string(summary.key_changes)};
}

}  // namespace sorvo::exporting
