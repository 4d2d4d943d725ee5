#include "analysis/analyser.h"

#include <functional>
#include <unordered_map>
#include <utility>

#include "analysis/flattening.h"
#include "keys/key_regions.h"
#include "structure/grouping.h"
#include "theory/errors.h"

namespace sorvo::analysis {
namespace {

// The grid of the outputs counts in 4-beat bars, whatever the meter.
constexpr std::int64_t bar_beats = 4;

std::uint32_t index_of(std::size_t size) { return static_cast<std::uint32_t>(size); }

// The chart's chords as written, in short: each one's symbol, kept and
// parsed once per distinct symbol, and beats, with where each bar ends. This
// is all the analysed chart needs of the bars, and takes little room while
// the chords are analysed.
struct WrittenInShort {
  struct Token {
    std::uint32_t symbol;
    std::uint32_t beats;  // a token lasts at most a bar
  };
  std::vector<Token> tokens;
  std::vector<std::size_t> bar_ends;
};

WrittenInShort written_in_short(const BarList& bars, std::pmr::vector<ChordSymbol>& symbols, ChordSymbolCache& cache) {
  WrittenInShort written;
  written.tokens.reserve(bars.chords().size());
  written.bar_ends.reserve(bars.size());
  std::unordered_map<std::string_view, std::uint32_t, SymbolHash, std::equal_to<>> symbol_index;
  std::string_view last_symbol;
  std::uint32_t last_index = 0;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    for (const auto& [symbol, beats] : bars[bar]) {
      if (written.tokens.empty() || symbol != last_symbol) {
        const auto [known, added] = symbol_index.try_emplace(symbol, index_of(symbols.size()));
        if (added) symbols.push_back(ChordSymbol{std::string(symbol), cache.chord(symbol)});
        last_symbol = symbol;
        last_index = known->second;
      }
      written.tokens.push_back({last_index, static_cast<std::uint32_t>(beats)});
    }
    written.bar_ends.push_back(written.tokens.size());
  }
  return written;
}

// The written chords in full, each pointing to the analysed chord sounding
// at its onset: the last one that starts at or before it.
void add_written_chords(AnalysedChart& analysed, const WrittenInShort& written) {
  std::uint32_t sounding = 0;
  std::int64_t onset = 0;
  std::size_t token = 0;
  for (std::size_t bar = 0; bar < written.bar_ends.size(); ++bar) {
    for (std::uint32_t position = 0; token < written.bar_ends[bar]; ++position, ++token) {
      while (sounding + 1 < analysed.chords.size() && analysed.chords[sounding + 1].written <= token) ++sounding;
      const WrittenInShort::Token& t = written.tokens[token];
      analysed.written.push_back(WrittenChord{index_of(bar), position, onset, t.beats, t.symbol, sounding});
      onset += t.beats;
    }
  }
  analysed.shown_beats = onset / bar_beats * bar_beats;
}

}  // namespace

AnalysedChart Analyser::analyse(Chart chart) {
  std::vector<AnalysisElement> grouped = structure::group_progressions(chart.bars.chords(), symbols_);
  AnalysedChart analysed;
  analysed.name = std::move(chart.name);
  analysed.rhythm = chart.rhythm;
  analysed.key = std::move(chart.key);
  analysed.sections = std::move(chart.sections);
  analysed.bars = chart.bars.size();
  const WrittenInShort written = written_in_short(chart.bars, analysed.symbols, symbols_);
  // That is all that is left to read of the chart.
  chart.bars = BarList();
  chart.text.reset();
  // Each element is laid out as soon as it is labelled, so that the labelled
  // chart is never held whole beside the analysed one.
  Flattening flat(std::move(analysed));
  annotation::annotate(keys::find_key_regions(std::move(grouped)),
                       [&](std::size_t region, const Key& key, AnnotatedElement element) { flat.add(region, key, element); });
  analysed = flat.take();
  add_written_chords(analysed, written);
  // With no complete bar there is nothing to show.
  if (analysed.shown_beats == 0) throw Failure("Chart is shorter than one 4-beat bar");
  return analysed;
}

}  // namespace sorvo::analysis
