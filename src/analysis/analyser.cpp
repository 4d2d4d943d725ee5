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

// The chart's chords as written, each with its parsed chord (each distinct
// symbol parsed once); which analysed chord sounds at each is filled in
// once the chords are analysed.
void add_written_chords(AnalysedChart& analysed, const BarList& bars, ChordSymbolCache& symbols) {
  std::unordered_map<std::string_view, std::uint32_t, SymbolHash, std::equal_to<>> parsed_index;
  analysed.written.reserve(bars.chords().size());
  std::string_view last_symbol;
  std::uint32_t last_parsed = 0;
  std::int64_t onset = 0;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    std::uint32_t position = 0;
    for (const auto& [symbol, beats] : bars[bar]) {
      if (analysed.written.empty() || symbol != last_symbol) {
        const auto [known, added] = parsed_index.try_emplace(symbol, index_of(analysed.parsed.size()));
        if (added) analysed.parsed.push_back(symbols.chord(symbol));
        last_symbol = symbol;
        last_parsed = known->second;
      }
      analysed.written.push_back(WrittenChord{index_of(bar), position++, onset, beats, symbol, last_parsed, 0});
      onset += beats;
    }
  }
  analysed.shown_beats = onset / bar_beats * bar_beats;
}

// The analysed chord sounding at each written chord: the last one that
// starts at or before it.
void point_to_sounding_chords(AnalysedChart& analysed) {
  std::uint32_t sounding = 0;
  for (std::uint32_t i = 0; i < analysed.written.size(); ++i) {
    while (sounding + 1 < analysed.chords.size() && analysed.chords[sounding + 1].written <= i) ++sounding;
    analysed.written[i].chord = sounding;
  }
}

}  // namespace

AnalysedChart Analyser::analyse(Chart chart) {
  // Each element is laid out as soon as it is labelled, so that the labelled
  // chart is never held whole beside the analysed one.
  Flattening flat(chart.bars.chords().size());
  annotation::annotate(keys::find_key_regions(structure::group_progressions(chart.bars.chords(), symbols_)),
                       [&](std::size_t region, const Key& key, AnnotatedElement element) { flat.add(region, key, element); });
  AnalysedChart analysed = flat.take();
  analysed.bars = chart.bars.size();
  add_written_chords(analysed, chart.bars, symbols_);
  chart.bars = BarList();
  point_to_sounding_chords(analysed);
  analysed.name = std::move(chart.name);
  analysed.rhythm = chart.rhythm;
  analysed.key = std::move(chart.key);
  analysed.tempo = chart.tempo;
  analysed.chorus = chart.chorus;
  analysed.sections = std::move(chart.sections);
  analysed.text = std::move(chart.text);
  // With no complete bar there is nothing to show.
  if (analysed.shown_beats == 0) throw Failure("Chart is shorter than one 4-beat bar");
  return analysed;
}

}  // namespace sorvo::analysis
