#include "export/chord_rows.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <variant>

#include "chords/simplified_chord.h"
#include "theory/roman.h"
#include "theory/visitor.h"

namespace sorvo::exporting {
namespace {

// One chord as the analysis has it, with where it stands.
struct AnalysedChord {
  const AnnotatedChord* chord;
  const Key* key;
  std::size_t region;         // from 1
  std::string_view group;
  std::size_t group_id;       // 0 outside a group
  std::size_t first_row = 0;  // index of its first row, once the rows are made
};

// The pattern a top-level element forms, or nothing for a lone chord. A group
// inside another (a II-V within a chain of dominants) counts as part of the
// outer one.
std::string_view group_name(const AnnotatedElement& element) {
  return std::visit(overloaded{
                        [](const AnnotatedElement::Chord&) { return std::string_view(); },
                        [](const AnnotatedElement::Turnaround&) { return std::string_view("turnaround"); },
                        [](const AnnotatedElement::TwoFive&) { return std::string_view("twofive"); },
                        [](const AnnotatedElement::DominantChain&) { return std::string_view("extdom"); },
                        [](const AnnotatedElement::PassingChord&) { return std::string_view("passing"); },
                    },
                    element.node());
}

std::vector<AnalysedChord> analysed_chords(const std::vector<AnnotatedRegion>& regions) {
  std::vector<AnalysedChord> chords;
  std::size_t groups = 0;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (const AnnotatedElement& element : regions[r].elements) {
      const std::string_view group = group_name(element);
      const std::size_t group_id = group.empty() ? 0 : ++groups;
      for_each_chord(element, [&](const AnnotatedChord& chord) {
        chords.push_back({&chord, &regions[r].key, r + 1, group, group_id});
      });
    }
  }
  return chords;
}

// The arrow's name and the start time of the chord it points to; a dominant
// reaching its target through a passing chord points to the target.
std::pair<std::string_view, std::optional<Rational>> arrow_target(const Arrow& arrow) {
  using Target = std::pair<std::string_view, std::optional<Rational>>;
  return std::visit(overloaded{
                        [](const arrow::NoArrow&) { return Target{"", std::nullopt}; },
                        [](const arrow::Resolve& a) { return Target{"resolve", a.target}; },
                        [](const arrow::SubResolve& a) { return Target{"subresolve", a.target}; },
                        [](const arrow::PassResolve& a) { return Target{"passing", a.target}; },
                    },
                    arrow);
}

// The first row of the chord an arrow from chords[source] points to: the
// first chord after the source that starts at the target time. (A chord of
// no beats starts where the next one does, so the time alone can name two.)
std::size_t target_row(const std::vector<AnalysedChord>& chords, std::size_t source, const Rational& time) {
  const auto after = chords.begin() + static_cast<std::ptrdiff_t>(source) + 1;
  const auto found =
      std::partition_point(after, chords.end(), [&](const AnalysedChord& c) { return c.chord->start < time; });
  if (found == chords.end() || found->chord->start != time) throw std::logic_error("an arrow points to no chord");
  return found->first_row;
}

std::string numeral(const Key& key, const Note& root) {
  const std::optional<Interval> degree = root.try_sub_note(key.tonic);
  return degree ? Roman::of_interval(*degree).to_string() : "";
}

}  // namespace

std::vector<ChordRow> chord_rows(const Chart& chart, const std::vector<AnnotatedRegion>& regions) {
  std::vector<AnalysedChord> chords = analysed_chords(regions);
  std::vector<ChordRow> rows;
  std::size_t current = 0;  // the analysed chord sounding at the row's onset
  Rational onset = 0;
  for (std::size_t bar = 0; bar < chart.bars.size(); ++bar) {
    Rational beat = 1;
    for (const auto& [symbol, beats] : chart.bars[bar]) {
      const SimplifiedChord chord = SimplifiedChord::of_symbol(symbol);
      // A row starts the next analysed chord when that one starts here with
      // this row's chord; otherwise the analysis joined it to the one before.
      const bool starts_next = !rows.empty() && current + 1 < chords.size() &&
                               chords[current + 1].chord->start == onset &&
                               Chord::compare(chords[current + 1].chord->chord, chord.original()) == 0;
      if (starts_next) ++current;
      if (current >= chords.size()) throw std::logic_error("a chord of the chart was not analysed");
      AnalysedChord& analysed = chords[current];
      const bool first = rows.empty() || starts_next;
      if (first) analysed.first_row = rows.size();
      const Note& bass = chord.original().bass();
      rows.push_back(ChordRow{
          .bar = static_cast<std::int64_t>(bar + 1),
          .beat = beat,
          .onset = onset,
          .duration = beats,
          .chord = std::string(symbol),
          .root = chord.root().to_string(),
          .bass = bass == chord.root() ? "" : bass.to_string(),
          .kind = std::string(chord.kind()),
          .key = *analysed.key,
          .region = analysed.region,
          .numeral = numeral(*analysed.key, chord.root()),
          .label = std::string(first ? analysed.chord->label : ""),
          .group = std::string(analysed.group),
          .group_id = analysed.group_id,
          .arrow = "",
          .arrow_to = 0,
      });
      beat += beats;
      onset += beats;
    }
  }
  if (!chords.empty() && current + 1 != chords.size()) throw std::logic_error("an analysed chord has no row");
  // Arrows point forward, so they are resolved once every analysed chord
  // knows its first row.
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const auto [name, target] = arrow_target(chords[i].chord->arrow);
    if (!target) continue;
    ChordRow& row = rows[chords[i].first_row];
    row.arrow = name;
    row.arrow_to = target_row(chords, i, *target) + 1;
  }
  return rows;
}

const std::array<Column, 19> chord_columns = {{
    {"file", ColumnType::Text},      {"tune", ColumnType::Text},       {"chart_key", ColumnType::Text},
    {"bar", ColumnType::Number},     {"beat", ColumnType::Number},     {"onset", ColumnType::Number},
    {"duration", ColumnType::Number}, {"chord", ColumnType::Text},     {"root", ColumnType::Text},
    {"bass", ColumnType::Text},      {"kind", ColumnType::Text},       {"key", ColumnType::Text},
    {"region", ColumnType::Number},  {"numeral", ColumnType::Text},    {"label", ColumnType::Text},
    {"group", ColumnType::Text},     {"group_id", ColumnType::Number}, {"arrow", ColumnType::Text},
    {"arrow_to", ColumnType::Number},
}};

std::vector<std::string> chord_values(const std::string& file, const Chart& chart, const ChordRow& row) {
  const auto count = [](std::size_t n) { return n == 0 ? std::string() : std::to_string(n); };
  return {file,
          chart.name,
          chart.key.value_or(""),
          std::to_string(row.bar),
          row.beat.to_string(),
          row.onset.to_string(),
          row.duration.to_string(),
          row.chord,
          row.root,
          row.bass,
          row.kind,
          row.key.name(),
          std::to_string(row.region),
          row.numeral,
          row.label,
          row.group,
          count(row.group_id),
          row.arrow,
          count(row.arrow_to)};
}

}  // namespace sorvo::exporting
