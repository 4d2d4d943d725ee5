// The whole analysis of one chart (grouping, key regions, labels) on long
// generated charts, in two shapes: a new key every three chords, and one key
// held throughout.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include <sorvo/chart.h>
#include "analysis/analyser.h"

namespace {

// II-V-I in each of the twelve keys, round the circle of fifths.
constexpr std::array<std::array<const char*, 3>, 12> two_five_ones = {{
    {"Dm7", "G7", "CMaj7"},    {"Gm7", "C7", "FMaj7"},    {"Cm7", "F7", "BbMaj7"},
    {"Fm7", "Bb7", "EbMaj7"},  {"Bbm7", "Eb7", "AbMaj7"}, {"Ebm7", "Ab7", "DbMaj7"},
    {"Abm7", "Db7", "GbMaj7"}, {"C#m7", "F#7", "BMaj7"},  {"F#m7", "B7", "EMaj7"},
    {"Bm7", "E7", "AMaj7"},    {"Em7", "A7", "DMaj7"},    {"Am7", "D7", "GMaj7"},
}};

// Bars of "IIm7 V7 | IMaj7", moving to the next key every two bars.
sorvo::Chart many_keys(std::int64_t chords) {
  sorvo::Chart chart;
  for (std::int64_t n = 0; n < chords; n += 3) {
    const auto& key = two_five_ones[static_cast<std::size_t>(n / 3 % 12)];
    chart.bars.add_bar(std::vector<sorvo::ChordBeats>{{key[0], 2}, {key[1], 2}});
    if (n + 2 < chords) chart.bars.add_bar(std::vector<sorvo::ChordBeats>{{key[2], 4}});
  }
  return chart;
}

// One bar each of Dm7 G7 CMaj7 Am7, over and over.
sorvo::Chart one_key(std::int64_t chords) {
  constexpr std::array<const char*, 4> cycle = {"Dm7", "G7", "CMaj7", "Am7"};
  sorvo::Chart chart;
  for (std::int64_t n = 0; n < chords; ++n) chart.bars.add_bar(std::vector<sorvo::ChordBeats>{{cycle[static_cast<std::size_t>(n % 4)], 4}});
  return chart;
}

template <sorvo::Chart (*generate)(std::int64_t)>
void Analyse(benchmark::State& state) {
  const sorvo::Chart chart = generate(state.range(0));
  sorvo::analysis::Analyser analyser;
  for (auto _ : state) benchmark::DoNotOptimize(analyser.analyse(chart));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(Analyse<many_keys>)->Name("AnalyseManyKeys")->RangeMultiplier(10)->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Analyse<one_key>)->Name("AnalyseOneKey")->RangeMultiplier(10)->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
