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

// Transparent hashing, so that a chart's symbols are looked up by a view
// into its text.
struct SymbolHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The chart's chords as written, each with its parsed chord (each distinct
// symbol parsed once) and the analysed chord sounding at its onset: the
// last one that starts at or before it.
void add_written_chords(AnalysedChart& analysed, const Chart& chart) {
  std::unordered_map<std::string_view, std::uint32_t, SymbolHash, std::equal_to<>> parsed_index;
  analysed.written.reserve(chart.bars.chords().size());
  std::string_view last_symbol;
  std::uint32_t last_parsed = 0;
  std::uint32_t sounding = 0;
  std::int64_t onset = 0;
  for (std::size_t bar = 0; bar < chart.bars.size(); ++bar) {
    std::uint32_t position = 0;
    for (const auto& [symbol, beats] : chart.bars[bar]) {
      if (analysed.written.empty() || symbol != last_symbol) {
        const auto [known, added] = parsed_index.try_emplace(symbol, index_of(analysed.parsed.size()));
        if (added) analysed.parsed.push_back(SimplifiedChord::of_symbol(symbol));
        last_symbol = symbol;
        last_parsed = known->second;
      }
      const std::uint32_t index = index_of(analysed.written.size());
      while (sounding + 1 < analysed.chords.size() && analysed.chords[sounding + 1].written <= index) ++sounding;
      analysed.written.push_back(
          WrittenChord{index_of(bar), position++, onset, beats, symbol, last_parsed, sounding});
      onset += beats;
    }
  }
  analysed.shown_beats = onset / bar_beats * bar_beats;
}

}  // namespace

AnalysedChart Analyser::analyse(const Chart& chart) {
  std::vector<KeyRegion> regions = keys::find_key_regions(structure::group_progressions(chart.bars.chords()));
  std::vector<AnnotatedRegion> labelled = annotation::annotate(std::move(regions));

  AnalysedChart analysed = flattened(std::move(labelled));
  analysed.name = chart.name;
  analysed.rhythm = chart.rhythm;
  analysed.key = chart.key;
  analysed.tempo = chart.tempo;
  analysed.chorus = chart.chorus;
  analysed.sections = chart.sections;
  analysed.bars = chart.bars.size();
  analysed.text = chart.text;
  add_written_chords(analysed, chart);
  // With no complete bar there is nothing to show.
  if (analysed.shown_beats == 0) throw Failure("Chart is shorter than one 4-beat bar");
  return analysed;
}

}  // namespace sorvo::analysis
