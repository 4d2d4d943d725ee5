// The analysis of a chart as typed values: every chord as the chart writes
// it and as the analysis hears it, with its reading, key region and arrow;
// the key regions; the progression patterns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sorvo/chart.h>
#include <sorvo/patterns.h>
#include <sorvo/reading.h>

namespace sorvo {

struct AnalysedChart;  // the library's own record of an analysis

class Analysis {
 public:
  // A chord as the chart writes it: one chord of a bar.
  struct Written {
    std::uint32_t bar;        // the chart's bar, from 0
    std::uint32_t position;   // its place among the bar's chords, from 0
    std::int64_t onset;       // beats from the start of the chart
    std::int64_t duration;    // beats
    std::string_view symbol;  // as written: "C7/E"; a bar-start "_" names the chord it repeats
    std::uint32_t chord;      // the analysed chord sounding at its onset
  };

  // A chord as the analysis hears it: neighbouring equal chords (C | C/E)
  // are one.
  struct Chord {
    std::int64_t onset;       // beats from the start of the chart
    std::int64_t duration;    // beats
    std::string_view symbol;  // as its first written chord writes it
    std::string root;         // "Bb"
    std::string bass;         // "E" for C/E; empty when the root is the bass
    std::optional<ChordKind> kind;  // none for a chord of no kind (a sus chord, an augmented triad)
    Reading reading;          // what it is in its region's key
    std::string_view label;   // the reading as the text output prints it
    std::uint32_t region;     // its key region
    std::uint32_t written;    // its first written chord
    std::optional<Arrow> arrow;  // the resolution that starts here, if it is a dominant that resolves
  };

  // A stretch of chords read in one key.
  struct Region {
    std::string key;    // "Bb", "F#m"
    std::string tonic;  // "Bb", "F#"
    bool minor;
    ChordSpan chords;
  };

  // The chart's header values.
  const std::string& name() const;
  const std::optional<std::string>& key() const;  // as written
  int meter() const;                              // beats a bar: 3 or 4
  std::size_t bars() const;

  std::vector<Written> written() const;
  std::vector<Chord> chords() const;
  std::vector<Region> regions() const;
  // Outer before inner, in time order.
  const std::vector<Group>& groups() const;
  // The beats of the chart's complete 4-beat bars: the outputs show the
  // chords that start before this, leaving out an unfinished last bar.
  std::int64_t shown_beats() const;

  // The library's record, for the outputs.
  const AnalysedChart& record() const { return *chart_; }

 private:
  friend class Analyser;
  explicit Analysis(std::shared_ptr<const AnalysedChart> chart) : chart_(std::move(chart)) {}
  std::shared_ptr<const AnalysedChart> chart_;
};

// Analyses charts one after another, keeping what later charts can reuse
// (parsed chord symbols). One analyser serves one thread at a time;
// analysers on different threads share nothing. The analyses of one
// analyser share large blocks of memory once it has made many: a block is
// let go when the last analysis in it is.
class Analyser {
 public:
  Analyser();
  ~Analyser();
  Analyser(Analyser&&) noexcept;
  Analyser& operator=(Analyser&&) noexcept;

  // Throws Error as `sorvo` reports it: an invalid chord symbol, a chart
  // shorter than one 4-beat bar ("Chart is shorter than one 4-beat bar").
  Analysis analyse(Chart chart);

 private:
  struct State;  // what the analyser keeps from one chart to the next
  std::unique_ptr<State> state_;
};

// One chart analysed on its own.
Analysis analyse(Chart chart);

}  // namespace sorvo
