#include "view/tune_data.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "chords/chord_qualities.h"
#include "report/json_string.h"
#include "view/explanation.h"

namespace sorvo::view {
namespace {

// Appends the numbers, comma-separated, as a JSON array.
void append_array(std::string& out, std::initializer_list<std::int64_t> numbers) {
  out += '[';
  bool first = true;
  for (const std::int64_t number : numbers) {
    if (!first) out += ',';
    out += std::to_string(number);
    first = false;
  }
  out += ']';
}

// The number of analysed chords the text output shows: those that start
// before the unfinished last bar (the chords are in time order).
std::uint32_t shown_chords(const AnalysedChart& chart) {
  std::uint32_t shown = 0;
  while (shown < chart.chords.size() && chart.is_shown(chart.chords[shown])) ++shown;
  return shown;
}

// The chart's symbols, each once (an interval list by its name), and the
// written chords, each as [bar, onset, beats, symbol, chord].
void append_written(std::string& out, const AnalysedChart& chart) {
  out += "\"symbols\":[";
  for (std::size_t i = 0; i < chart.symbols.size(); ++i) {
    const ChordSymbol& symbol = chart.symbols[i];
    out += (i == 0 ? "" : ",") + script_safe_string(chord_qualities::shown_symbol(symbol.text, symbol.chord.original()));
  }
  out += "],\"written\":[";
  bool first = true;
  for (const WrittenChord& chord : chart.written) {
    if (chord.onset >= chart.shown_beats) break;
    if (!first) out += ',';
    append_array(out, {chord.bar, chord.onset, chord.duration, chord.symbol, chord.chord});
    first = false;
  }
  out += "]";
}

// An arrow as [kind, target] or, through a passing chord, [kind, target,
// passing chord].
void append_arrow(std::string& out, const Arrow& arrow) {
  out += ",\"" + std::string(arrow_name(arrow)) + "\"," + std::to_string(target_of(arrow));
  if (const auto* through = std::get_if<arrow::ThroughPassing>(&arrow)) out += "," + std::to_string(through->passing);
}

// Whether the arrow ends within the shown chords, as the text output draws it.
bool is_shown(const Arrow& arrow, std::uint32_t shown) {
  const auto* through = std::get_if<arrow::ThroughPassing>(&arrow);
  return target_of(arrow) < shown && (through == nullptr || through->passing < shown);
}

// The analysed chords, each as [first written chord, label, region,
// explanation], followed by its arrow's kind and chords when an arrow within
// the shown chords leaves it.
void append_chords(std::string& out, const AnalysedChart& chart, std::uint32_t shown, Explanations& explanations) {
  out += ",\"chords\":[";
  for (std::uint32_t i = 0; i < shown; ++i) {
    const AnalysedChord& chord = chart.chords[i];
    const bool with_arrow = chord.arrow && is_shown(*chord.arrow, shown);
    const bool through_passing = with_arrow && std::holds_alternative<arrow::ThroughPassing>(*chord.arrow);
    const std::size_t explained = explanations.add(explanation(chord.reading, chord.chord, with_arrow, through_passing));
    out += i == 0 ? "[" : ",[";
    out += std::to_string(chord.written) + "," + script_safe_string(label(chord.reading)) + "," +
           std::to_string(chord.region) + "," + std::to_string(explained);
    if (with_arrow) append_arrow(out, *chord.arrow);
    out += ']';
  }
  out += ']';
}

// The key regions as [key, first, last] and the groups as [kind, first,
// last], a II-V whose V is a tritone substitute with "dotted" after them;
// cut to the shown chords: a group reaching past them is left out, as the
// text output leaves out its bracket.
void append_regions_and_groups(std::string& out, const AnalysedChart& chart, std::uint32_t shown) {
  out += ",\"regions\":[";
  bool first = true;
  for (const KeyRegionSpan& region : chart.regions) {
    if (region.chords.first >= shown) break;
    out += first ? "[" : ",[";
    out += script_safe_string(region.key.name()) + "," + std::to_string(region.chords.first) + "," +
           std::to_string(std::min(region.chords.last, shown - 1)) + "]";
    first = false;
  }
  out += "],\"groups\":[";
  first = true;
  for (const Group& group : chart.groups) {
    const ChordSpan span = chords_of(group);
    if (span.last >= shown) continue;
    out += first ? "[\"" : ",[\"";
    out += std::string(group_name(group)) + "\"," + std::to_string(span.first) + "," + std::to_string(span.last);
    const auto* two_five = std::get_if<group::TwoFive>(&group);
    if (two_five != nullptr && two_five->substitute_five) out += ",\"dotted\"";
    out += ']';
    first = false;
  }
  out += ']';
}

}  // namespace

std::string script_safe_string(std::string_view text) {
  const std::string json = report::json_string(text);
  std::string out;
  out.reserve(json.size());
  for (const char c : json) {
    if (c == '<') {
      out += "\\u003c";
    } else {
      out += c;
    }
  }
  return out;
}

std::size_t Explanations::add(std::string text) {
  const auto [known, added] = places_.try_emplace(std::move(text), texts_.size());
  if (added) texts_.push_back(&known->first);
  return known->second;
}

std::string Explanations::json() const {
  std::string out = "[";
  for (std::size_t i = 0; i < texts_.size(); ++i) out += (i == 0 ? "" : ",") + script_safe_string(*texts_[i]);
  return out + ']';
}

std::string tune_data(const AnalysedChart& chart, Explanations& explanations) {
  const std::uint32_t shown = shown_chords(chart);
  std::string out = "{\"key\":";
  out += chart.key ? script_safe_string(*chart.key) : "null";
  out += ",\"sections\":[";
  for (std::size_t i = 0; i < chart.sections.size(); ++i) {
    out += (i == 0 ? "[" : ",[") + std::to_string(chart.sections[i].count) + "," + script_safe_string(chart.sections[i].label) + "]";
  }
  out += "],";
  append_written(out, chart);
  append_chords(out, chart, shown, explanations);
  append_regions_and_groups(out, chart, shown);
  out += '}';
  return out;
}

}  // namespace sorvo::view
