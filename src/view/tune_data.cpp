#include "view/tune_data.h"

#include <algorithm>
#include <cstdint>

#include "export/table.h"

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

// The chart's symbols, each once, and the written chords, each as [bar,
// onset, beats, symbol, chord].
void append_written(std::string& out, const AnalysedChart& chart) {
  out += "\"symbols\":[";
  for (std::size_t i = 0; i < chart.symbols.size(); ++i) {
    out += (i == 0 ? "" : ",") + script_safe_string(chart.symbols[i].text);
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

// The analysed chords, each as [first written chord, label, region], followed
// by [arrow kind, target, passing chord] when an arrow within the shown
// chords leaves it.
void append_chords(std::string& out, const AnalysedChart& chart, std::uint32_t shown) {
  out += ",\"chords\":[";
  for (std::uint32_t i = 0; i < shown; ++i) {
    const AnalysedChord& chord = chart.chords[i];
    out += i == 0 ? "[" : ",[";
    out += std::to_string(chord.written) + "," + script_safe_string(chord.label) + "," + std::to_string(chord.region);
    if (chord.arrow && chord.arrow->target < shown && chord.arrow->passing < shown) {
      out += "," + std::to_string(static_cast<int>(chord.arrow->kind)) + "," + std::to_string(chord.arrow->target) +
             "," + std::to_string(chord.arrow->passing);
    }
    out += ']';
  }
  out += ']';
}

// The key regions as [key, first, last] and the groups as [kind, II-V kind,
// first, last], cut to the shown chords; a group reaching past them is left
// out, as the text output leaves out its bracket.
void append_regions_and_groups(std::string& out, const AnalysedChart& chart, std::uint32_t shown) {
  out += ",\"regions\":[";
  bool first = true;
  for (const KeyArea& region : chart.regions) {
    if (region.first >= shown) break;
    out += first ? "[" : ",[";
    out += script_safe_string(region.key.name()) + "," + std::to_string(region.first) + "," +
           std::to_string(std::min(region.last, shown - 1)) + "]";
    first = false;
  }
  out += "],\"groups\":[";
  first = true;
  for (const Group& group : chart.groups) {
    if (group.last >= shown) continue;
    if (!first) out += ',';
    append_array(out, {static_cast<int>(group.kind), static_cast<int>(group.two_five), group.first, group.last});
    first = false;
  }
  out += ']';
}

}  // namespace

std::string script_safe_string(std::string_view text) {
  const std::string json = exporting::json_string(text);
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

std::string tune_data(const AnalysedChart& chart) {
  const std::uint32_t shown = shown_chords(chart);
  std::string out = "{\"key\":";
  out += chart.key ? script_safe_string(*chart.key) : "null";
  out += ",\"sections\":[";
  for (std::size_t i = 0; i < chart.sections.size(); ++i) {
    out += (i == 0 ? "[" : ",[") + std::to_string(chart.sections[i].count) + ",\"" + chart.sections[i].letter + "\"]";
  }
  out += "],";
  append_written(out, chart);
  append_chords(out, chart, shown);
  append_regions_and_groups(out, chart, shown);
  out += '}';
  return out;
}

}  // namespace sorvo::view
