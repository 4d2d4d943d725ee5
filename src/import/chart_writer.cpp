#include "import/chart_writer.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <span>
#include <unordered_map>

#include "chart/chart_reader.h"
#include "import/report_text.h"

namespace sorvo::import {

namespace {

constexpr std::size_t bars_per_line = 4;

// Control characters would break the line the value stands on.
std::string header_value(const std::string& text) {
  std::string value = text;
  std::ranges::replace_if(value, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, ' ');
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return value;
}

std::string meter_text(Meter meter) { return std::to_string(meter.count) + "/" + std::to_string(meter.unit); }

struct Shares {
  std::vector<BarChord> chords;  // lengths now in beats
  bool rounded = false;
  int dropped = 0;
};

// With more chords than beats, the longest keep their place (the earlier of
// two equal ones).
std::vector<BarChord> thinned(const std::vector<BarChord>& chords, int beats) {
  std::vector<std::size_t> order(chords.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return chords[a].length > chords[b].length; });
  order.resize(static_cast<std::size_t>(beats));
  std::ranges::sort(order);
  std::vector<BarChord> kept;
  for (std::size_t i : order) kept.push_back(chords[i]);
  return kept;
}

// Each chord's exact share of the beats when it is whole; otherwise shares
// rounded by largest remainder, each chord keeping at least one beat.
Shares shares_of(const std::vector<BarChord>& source, int beats) {
  Shares shares;
  std::vector<BarChord> chords = source;
  if (chords.size() > static_cast<std::size_t>(beats)) {
    shares.dropped = static_cast<int>(chords.size()) - beats;
    chords = thinned(chords, beats);
  }
  long total = 0;
  for (const BarChord& chord : chords) total += chord.length;
  std::vector<long> remainders;
  int given = 0;
  for (BarChord& chord : chords) {
    long scaled = static_cast<long>(chord.length) * beats;
    int whole = std::max(1, static_cast<int>(scaled / total));
    remainders.push_back(whole == 1 && scaled < total ? 0 : scaled % total);
    shares.rounded = shares.rounded || scaled % total != 0;
    chord.length = whole;
    given += whole;
  }
  // Beats left over go to the largest remainders; beats given beyond the bar
  // (by the one-beat minimum) are taken from the longest chords.
  while (given < beats) {
    auto most = std::ranges::max_element(remainders) - remainders.begin();
    ++chords[static_cast<std::size_t>(most)].length;
    remainders[static_cast<std::size_t>(most)] = -1;
    ++given;
  }
  while (given > beats) {
    auto longest = std::ranges::max_element(chords, {}, &BarChord::length);
    --longest->length;
    --given;
  }
  shares.chords = std::move(chords);
  return shares;
}

// Equal shares that divide the bar are written as the chords alone; any
// other split as one token a beat, "_" continuing the chord before.
std::string bar_text(std::span<const ChordBeats> chords, std::int64_t beats) {
  bool equal = std::ranges::all_of(chords, [&](const ChordBeats& c) { return c.second == chords.front().second; });
  std::string text;
  for (const auto& [symbol, length] : chords) {
    if (!text.empty()) text += ' ';
    text += symbol;
    if (equal && beats % static_cast<std::int64_t>(chords.size()) == 0) continue;
    for (std::int64_t beat = 1; beat < length; ++beat) text += " _";
  }
  return text;
}

// Each distinct chord symbol of the tune once, in one text, and where each
// stands in it.
struct SymbolText {
  std::shared_ptr<const std::string> text;
  std::unordered_map<std::string_view, std::size_t> start;  // keyed by the tune's own symbols

  explicit SymbolText(const Tune& tune) {
    std::string symbols;
    for (const Bar& bar : tune.bars) {
      for (const BarChord& chord : bar.chords) {
        if (start.try_emplace(chord.symbol, symbols.size()).second) symbols += chord.symbol;
      }
    }
    text = std::make_shared<const std::string>(std::move(symbols));
  }
  std::string_view operator[](const std::string& symbol) const {
    return std::string_view(*text).substr(start.at(symbol), symbol.size());
  }
};

// The meter the text names first: the first bar's.
std::string_view first_meter(const WrittenChart& chart) {
  return chart.meters.empty() ? "4/4" : chart.meters.front().meter;
}

// A header value as the chart reader takes it from its line: without the
// blanks between the colon and the value.
std::string_view as_read(std::string_view value) {
  return value.substr(std::min(value.find_first_not_of(' '), value.size()));
}

std::string bar_list(const std::vector<int>& numbers) {
  return capped_list(numbers, ", ", [](int number) { return std::to_string(number); });
}

}  // namespace

std::string_view written_meter(Meter meter) {
  bool compound = meter.unit == 8 && meter.count % 3 == 0 && meter.count > 3;
  int beats = compound ? meter.count / 3 : meter.count;
  return beats == 3 ? "3/4" : "4/4";
}

WrittenChart write_chart(const Tune& tune) {
  const SymbolText symbols(tune);
  WrittenChart chart{header_value(tune.name), header_value(tune.style), header_value(tune.key), tune.tempo, {}, {},
                     symbols.text, {}, tune.sections};
  std::map<std::pair<int, int>, int> other_meters;
  std::vector<int> rounded;
  std::vector<int> thinned_bars;
  for (std::size_t i = 0; i < tune.bars.size(); ++i) {
    const Bar& bar = tune.bars[i];
    if (bar.meter != Meter{4, 4} && bar.meter != Meter{3, 4}) ++other_meters[{bar.meter.count, bar.meter.unit}];
    const std::string_view meter = written_meter(bar.meter);
    if (chart.meters.empty() || chart.meters.back().meter != meter) chart.meters.push_back(MeterChange{i, meter});
    Shares shares = shares_of(bar.chords, static_cast<int>(chart_reader::beats_per_bar(meter)));
    int number = static_cast<int>(i) + 1;
    if (shares.dropped > 0) thinned_bars.push_back(number);
    if (shares.rounded) rounded.push_back(number);
    for (const BarChord& chord : shares.chords) {
      chart.bars.add_chord(ChordBeats{symbols[chord.symbol], chord.length});
    }
    chart.bars.close_bar();
  }

  for (const auto& [signature, count] : other_meters) {
    Meter meter{signature.first, signature.second};
    chart.notes.push_back(counted(count, "bar", "bars") + " in " + meter_text(meter) + " written as " +
                          std::string(written_meter(meter)));
  }
  if (!rounded.empty()) chart.notes.push_back("rounded to whole beats: bar" + std::string(rounded.size() > 1 ? "s " : " ") + bar_list(rounded));
  if (!thinned_bars.empty()) {
    chart.notes.push_back("more chords than beats, shortest left out: bar" +
                          std::string(thinned_bars.size() > 1 ? "s " : " ") + bar_list(thinned_bars));
  }
  return chart;
}

bool sayable_sections(const std::vector<Section>& sections) {
  return std::ranges::all_of(sections, [](const Section& section) { return section.label == "A" || section.label == "B"; });
}

std::string chart_text(const WrittenChart& chart) {
  std::string_view meter = first_meter(chart);
  std::string text = "Name: " + chart.name + "\nMeter: " + std::string(meter) + "\n";
  if (!chart.style.empty()) text += "Style: " + chart.style + "\n";
  if (!chart.key.empty()) text += "Key: " + chart.key + "\n";
  if (chart.tempo) text += "Tempo: " + std::to_string(*chart.tempo) + "\n";
  if (!chart.sections.empty() && sayable_sections(chart.sections)) {
    text += "Sections:";
    for (const Section& section : chart.sections) text += " " + std::to_string(section.count) + section.label;
    text += "\n";
  }
  text += "\n";
  auto change = chart.meters.begin();
  std::size_t on_line = 0;
  for (std::size_t bar = 0; bar < chart.bars.size(); ++bar) {
    if (change != chart.meters.end() && change->bar == bar) {
      if (bar > 0) {
        if (on_line > 0) text += "\n";
        on_line = 0;
        text += "Meter: " + std::string(change->meter) + "\n";
      }
      meter = change->meter;
      ++change;
    }
    if (on_line == 0) text += "|";
    text += bar_text(chart.bars[bar], chart_reader::beats_per_bar(meter)) + " |";
    if (++on_line == bars_per_line) {
      text += "\n";
      on_line = 0;
    }
  }
  if (on_line > 0) text += "\n";
  return text;
}

Chart chart_record(WrittenChart chart) {
  Chart record;
  record.name = as_read(chart.name);
  if (!chart.style.empty()) record.style = std::string(as_read(chart.style));
  if (!chart.key.empty()) record.key = std::string(as_read(chart.key));
  if (chart.tempo) {
    record.tempo = *chart.tempo;
    record.tempo_written = true;
  }
  // The text's last Meter line sets the chart's meter.
  const std::string_view last_meter = chart.meters.empty() ? first_meter(chart) : chart.meters.back().meter;
  record.rhythm.meter = chart_reader::beats_per_bar(last_meter);
  record.bars = std::move(chart.bars);
  record.text = std::move(chart.symbols);
  record.sections = std::move(chart.sections);
  return record;
}

}  // namespace sorvo::import
