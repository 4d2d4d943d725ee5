// Importing an exported playlist of 1,000 tunes, from the bytes of the file
// to the chart texts.
#include <benchmark/benchmark.h>

#include <string>

#include "import/importer.h"
#include "import/ireal/unscramble.h"

namespace {

// A 32-bar tune with a repeat, endings, a one-bar repeat and a D.C. al Coda,
// of the length of a real chart.
std::string music(int tune) {
  std::string key = std::string(1, static_cast<char>('A' + tune % 7));
  return "{*AT44" + key + "^7XyQ|D-7 G7 LZE-7 A7 LZD-7 G7 |C^7XyQKcl|F^7 Bb7 LZE-7 A7 |N1D-7 G7 }" +
         "XyQXyQ|N2D-7 G7 |C6 Q ][*BG-7 C7 LZF^7XyQ|Gh7 C7b9 LZF^7XyQ|A-7 D7 LZG^7XyQ|Bh7 E7alt LZA-7 D7 " +
         "]*AC^7 A-7 |D-7 G7 <D.C. al Coda>Z QC^7 A7b9 |D-9 G13 |C6/9XyQZ";
}

std::string playlist(int tunes) {
  std::string songs;
  for (int tune = 0; tune < tunes; ++tune) {
    songs += "Tune " + std::to_string(tune) + "=Composer==Medium Swing=C==1r34LbKcu7" +
             sorvo::import::unscramble(music(tune)) + "==160=0===";
  }
  songs += "Benchmark";
  // Exported playlists percent-encode blanks and angle brackets.
  std::string encoded;
  for (char c : songs) {
    encoded += c == ' '   ? std::string("%20")
               : c == '<' ? std::string("%3C")
               : c == '>' ? std::string("%3E")
                          : std::string(1, c);
  }
  return "<html><body><a href=\"irealb://" + encoded + "\">Benchmark</a></body></html>";
}

void ImportPlaylist(benchmark::State& state) {
  const std::string html = playlist(static_cast<int>(state.range(0)));
  if (sorvo::import::import_text(html).size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("the playlist does not hold every tune");
  }
  for (auto _ : state) benchmark::DoNotOptimize(sorvo::import::import_text(html));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(html.size()));
}
BENCHMARK(ImportPlaylist)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
