// Charts read from text and files, and built in code.

#include <sorvo/chart.h>

#include <utility>

#include "chart/chart_reader.h"
#include "theory/errors.h"

namespace sorvo {

Chart read_chart(std::string text) { return chart_reader::read_chart(std::move(text)); }

// Reading errors are rethrown with the path attached by in_file, so the caller learns which file
// failed; read_chart, given only text, attaches no file.
Chart read_chart_file(const std::string& path) {
  try {
    return chart_reader::read(path);
  } catch (const Error& error) {
    throw error.in_file(path);
  }
}

ChartBuilder& ChartBuilder::name(std::string name) {
  name_ = std::move(name);
  return *this;
}

ChartBuilder& ChartBuilder::key(std::string key) {
  key_ = std::move(key);
  return *this;
}

ChartBuilder& ChartBuilder::style(std::string style) {
  style_ = std::move(style);
  return *this;
}

ChartBuilder& ChartBuilder::tempo(std::int64_t tempo) {
  tempo_ = tempo;
  return *this;
}

ChartBuilder& ChartBuilder::meter(std::int64_t beats) {
  meter_ = beats;
  return *this;
}

ChartBuilder& ChartBuilder::bar(std::initializer_list<std::pair<std::string_view, std::int64_t>> chords) {
  // All chords are checked before any is stored, so a refused bar leaves the builder unchanged;
  // the number is that of the bar being added, so an empty third bar reports "bar 3". Zero beats
  // is allowed.
  if (chords.size() == 0) throw Failure("Empty bar: bar " + std::to_string(bar_ends_.size() + 1));
  for (const auto& [symbol, beats] : chords) {
    if (beats < 0) throw Failure("A chord cannot last " + std::to_string(beats) + " beats: " + std::string(symbol));
  }
  for (const auto& [symbol, beats] : chords) {
    // Symbols are concatenated into symbols_, and each Placed keeps its offset, length and beats:
    // C7 then F give "C7F" with {0, 2} and {2, 1}.
    chords_.push_back(Placed{symbols_.size(), symbol.size(), beats});
    symbols_ += symbol;
  }
  // bar_ends_ holds running chord counts, and build splits the chords into bars at them.
  bar_ends_.push_back(chords_.size());
  return *this;
}

Chart ChartBuilder::build() const {
  Chart chart;
  chart.name = name_;
  chart.key = key_;
  chart.style = style_;
  // Without a set tempo the Chart's default stays, and tempo_written records that none was given.
  chart.tempo = tempo_.value_or(chart.tempo);
  chart.tempo_written = tempo_.has_value();
  chart.rhythm.meter = meter_;
  // The chord symbols become views into this shared string rather than into symbols_, so the chart
  // does not depend on the builder staying alive.
  chart.text = std::make_shared<const std::string>(symbols_);
  const std::string_view symbols = *chart.text;
  chart.bars.reserve(chords_.size(), bar_ends_.size());
  std::size_t chord = 0;
  for (const std::size_t end : bar_ends_) {
    for (; chord < end; ++chord) {
      const Placed& placed = chords_[chord];
      chart.bars.add_chord(ChordBeats{symbols.substr(placed.start, placed.size), placed.beats});
    }
    chart.bars.close_bar();
  }
  return chart;
}

}  // namespace sorvo
