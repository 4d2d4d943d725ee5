#include "import/chart_writer.h"

#include <algorithm>
#include <map>
#include <numeric>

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
std::string bar_text(const std::vector<BarChord>& chords, int beats) {
  bool equal = std::ranges::all_of(chords, [&](const BarChord& c) { return c.length == chords.front().length; });
  std::string text;
  for (const BarChord& chord : chords) {
    if (!text.empty()) text += ' ';
    text += chord.symbol;
    if (equal && beats % static_cast<int>(chords.size()) == 0) continue;
    for (int beat = 1; beat < chord.length; ++beat) text += " _";
  }
  return text;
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
  WrittenChart chart;
  std::string& text = chart.text;
  text += "Name: " + header_value(tune.name) + "\n";
  std::string_view written = tune.bars.empty() ? "4/4" : written_meter(tune.bars.front().meter);
  text += "Meter: " + std::string(written) + "\n";
  if (!header_value(tune.style).empty()) text += "Style: " + header_value(tune.style) + "\n";
  if (!header_value(tune.key).empty()) text += "Key: " + header_value(tune.key) + "\n";
  if (tune.tempo) text += "Tempo: " + std::to_string(*tune.tempo) + "\n";
  text += "\n";

  std::map<std::pair<int, int>, int> other_meters;
  std::vector<int> rounded;
  std::vector<int> thinned_bars;
  std::vector<std::string> line;
  auto end_line = [&] {
    if (line.empty()) return;
    text += "|";
    for (const std::string& bar : line) text += bar + " |";
    text += "\n";
    line.clear();
  };
  for (std::size_t i = 0; i < tune.bars.size(); ++i) {
    const Bar& bar = tune.bars[i];
    if (bar.meter != Meter{4, 4} && bar.meter != Meter{3, 4}) ++other_meters[{bar.meter.count, bar.meter.unit}];
    if (written_meter(bar.meter) != written) {
      end_line();
      written = written_meter(bar.meter);
      text += "Meter: " + std::string(written) + "\n";
    }
    int beats = static_cast<int>(chart_reader::beats_per_bar(written));
    Shares shares = shares_of(bar.chords, beats);
    int number = static_cast<int>(i) + 1;
    if (shares.dropped > 0) thinned_bars.push_back(number);
    if (shares.rounded) rounded.push_back(number);
    line.push_back(bar_text(shares.chords, beats));
    if (line.size() == bars_per_line) end_line();
  }
  end_line();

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

}  // namespace sorvo::import
