// The public analysis: the analysed chart behind it, read out as plain values.

#include <sorvo/analysis.h>

#include <utility>

#include "analysis/analysed_chart.h"
#include "analysis/analyser.h"
#include "theory/kept_memory.h"

namespace sorvo {

// These accessors return references into the analysed chart that chart_ shares, so they stay valid
// as long as that chart is held.
const std::string& Analysis::name() const { return chart_->name; }
const std::optional<std::string>& Analysis::key() const { return chart_->key; }
int Analysis::meter() const { return static_cast<int>(chart_->rhythm.meter); }
std::size_t Analysis::bars() const { return chart_->bars; }
const std::vector<Group>& Analysis::groups() const { return chart_->groups; }
std::int64_t Analysis::shown_beats() const { return chart_->shown_beats; }

// Gives one Written per written chord, in the chart's order, with its display symbol taken from
// the chart.
std::vector<Analysis::Written> Analysis::written() const {
  std::vector<Written> written;
  written.reserve(chart_->written.size());
  for (const WrittenChord& chord : chart_->written) {
    written.push_back(
        Written{chord.bar, chord.position, chord.onset, chord.duration, chart_->symbol(chord), chord.chord});
  }
  return written;
}

// Each analysed chord is described by its first written chord, found by the chord.written index; a
// bass equal to the root is reported as an empty string, so only a differing bass shows.
std::vector<Analysis::Chord> Analysis::chords() const {
  std::vector<Chord> chords;
  chords.reserve(chart_->chords.size());
  for (const AnalysedChord& chord : chart_->chords) {
    const WrittenChord& first = chart_->written[chord.written];
    const SimplifiedChord& parsed = chart_->parsed_chord(first);
    const Note& bass = parsed.original().bass();
    chords.push_back(Chord{chord.onset, chord.duration, chart_->symbol(first), parsed.root().to_string(),
                           bass == parsed.root() ? "" : bass.to_string(), parsed.kind(), chord.reading,
                           label(chord.reading), chord.region, chord.written, chord.arrow});
  }
  return chords;
}

// Gives one Region per key region span, with the key's name, its tonic spelled out and its mode.
std::vector<Analysis::Region> Analysis::regions() const {
  std::vector<Region> regions;
  regions.reserve(chart_->regions.size());
  for (const KeyRegionSpan& region : chart_->regions) {
    regions.push_back(Region{region.key.name(), region.key.tonic.to_string(), region.key.is_minor,
                             region.chords});
  }
  return regions;
}

// Lives as long as the Analyser, so every analyse call uses the same analyser and the same kept
// memory.
struct Analyser::State {
  analysis::Analyser analyser;
  KeptMemory kept;
};

namespace {

// An analysis as a caller keeps it, with the memory its lists are in: the
// room comes first, so that it outlives the chart.
struct KeptAnalysis {
  // The room is made from the memory first, because the chart is built with &room; it is closed
  // once the chart has been moved in.
  KeptAnalysis(KeptMemory& memory, AnalysedChart analysed) : room(memory), chart(std::move(analysed), &room) {
    room.close();
  }
  KeptMemory::Room room;
  AnalysedChart chart;
};

}  // namespace

Analyser::Analyser() : state_(std::make_unique<State>()) {}
Analyser::~Analyser() = default;
Analyser::Analyser(Analyser&&) noexcept = default;
Analyser& Analyser::operator=(Analyser&&) noexcept = default;

Analysis Analyser::analyse(Chart chart) {
  // The shared_ptr owns the whole KeptAnalysis, and the aliasing pointer on the next line exposes
  // only its chart while keeping its room alive.
  auto kept = std::make_shared<const KeptAnalysis>(state_->kept, state_->analyser.analyse(std::move(chart)));
  return Analysis(std::shared_ptr<const AnalysedChart>(kept, &kept->chart));
}

Analysis analyse(Chart chart) { return Analyser().analyse(std::move(chart)); }

}  // namespace sorvo
