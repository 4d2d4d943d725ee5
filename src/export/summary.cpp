/*
 * Builds one summary line per chart from its annotated key regions and chord rows, and sums such
 * lines into a total. summarise walks each region's element trees. count_patterns tallies the
 * pattern groups by recursion, and for_each_chord visits every chord to add its duration to the
 * chart's beats and to its key's beats, and to classify its label with count_dominant. The key
 * holding the most beats gives home_beats, and summary_values divides that by all beats for the
 * home share.
 */
#include "export/summary.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <variant>

#include "theory/visitor.h"

namespace sorvo::exporting {
namespace {

// Counts the patterns of an element and of the groups inside it.
void count_patterns(const AnnotatedElement& element, ChartSummary& summary) {
  // Recurses into every member, so a group nested inside another is counted on top of the outer
  // one.
  const auto each = [&](const std::vector<AnnotatedElement>& members) {
    for (const AnnotatedElement& member : members) count_patterns(member, summary);
  };
  // A bare chord counts nothing. Each group kind adds one to its own counter and then descends
  // into the elements it holds, so a II-V inside a chain counts one chain and one II-V.
  std::visit(overloaded{
                 [](const AnnotatedElement::Chord&) {},
                 [&](const AnnotatedElement::Turnaround& g) {
                   ++summary.turnarounds;
                   each(g.members);
                 },
                 [&](const AnnotatedElement::TwoFive& g) {
                   ++summary.two_fives;
                   count_patterns(g.two, summary);
                   count_patterns(g.five, summary);
                 },
                 [&](const AnnotatedElement::DominantChain& g) {
                   ++summary.dominant_chains;
                   each(g.members);
                 },
                 [&](const AnnotatedElement::PassingChord& g) {
                   ++summary.passing_chords;
                   count_patterns(g.passing, summary);
                   count_patterns(g.target, summary);
                 },
             },
             element.node());
}

void count_dominant(std::string_view label, ChartSummary& summary) {
  // A label in parentheses is tested without its opening bracket, so (V7/ii) counts like V7/ii.
  if (label.starts_with('(')) label.remove_prefix(1);
  // The two prefixes cannot both match, because a label starting with subV7 never starts with V7/,
  // so a label adds to at most one counter.
  if (label.starts_with("V7/")) ++summary.secondary_dominants;
  if (label.starts_with("subV7")) ++summary.substitute_dominants;
}

}  // namespace

ChartSummary summarise(const std::string& file, const Chart& chart, const std::vector<AnnotatedRegion>& regions,
                       const std::vector<ChordRow>& rows) {
  ChartSummary summary;
  summary.file = file;
  summary.tune = chart.name;
  // The chord count comes from the rows given, not from the chords the element trees visit below.
  summary.chords = static_cast<std::int64_t>(rows.size());
  summary.bars = static_cast<std::int64_t>(chart.bars.size());
  summary.regions = static_cast<std::int64_t>(regions.size());
  // Beats per key name are summed over every region in that key, so two separate regions in F pool
  // their beats.
  std::map<std::string, Rational> beats_in_key;
  for (const AnnotatedRegion& region : regions) {
    const std::string key = region.key.name();
    // Keys are listed once per region, in order, so regions in F, Bb, F give "F Bb F".
    summary.keys += (summary.keys.empty() ? "" : " ") + key;
    for (const AnnotatedElement& element : region.elements) {
      count_patterns(element, summary);
      for_each_chord(element, [&](const AnnotatedChord& chord) {
        beats_in_key[key] += chord.duration;
        summary.beats += chord.duration;
        count_dominant(chord.label, summary);
      });
    }
  }
  // home_beats starts at zero and ends as the largest per-key total: F with 24 beats and Bb with 8
  // give 24, for a home share of 24/32.
  for (const auto& [key, beats] : beats_in_key) summary.home_beats = std::max(summary.home_beats, beats);
  return summary;
}

ChartSummary empty_total() {
  ChartSummary total;
  total.file = "TOTAL";
  return total;
}

// Beats and home_beats are summed rather than recomputed, so the total's home share is all home
// beats over all beats. file stays TOTAL, while tune and keys stay empty.
void add_to_total(ChartSummary& total, const ChartSummary& chart) {
  total.chords += chart.chords;
  total.bars += chart.bars;
  total.regions += chart.regions;
  total.home_beats += chart.home_beats;
  total.beats += chart.beats;
  total.two_fives += chart.two_fives;
  total.dominant_chains += chart.dominant_chains;
  total.turnarounds += chart.turnarounds;
  total.passing_chords += chart.passing_chords;
  total.secondary_dominants += chart.secondary_dominants;
  total.substitute_dominants += chart.substitute_dominants;
}

const std::array<Column, 13> summary_columns = {{
    {"file", ColumnType::Text},
    {"tune", ColumnType::Text},
    {"chords", ColumnType::Number},
    {"bars", ColumnType::Number},
    {"regions", ColumnType::Number},
    {"keys", ColumnType::Text},
    {"home_share", ColumnType::Number},
    {"twofives", ColumnType::Number},
    {"dominant_chains", ColumnType::Number},
    {"turnarounds", ColumnType::Number},
    {"passing", ColumnType::Number},
    {"secondary_dominants", ColumnType::Number},
    {"substitute_dominants", ColumnType::Number},
}};

std::vector<std::string> summary_values(const ChartSummary& summary) {
  // A chart with no beats gets an empty share instead of a division by zero.
  const std::string home_share = summary.beats == 0 ? "" : (summary.home_beats / summary.beats).to_string();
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
          std::to_string(summary.substitute_dominants)};
}

}  // namespace sorvo::exporting
