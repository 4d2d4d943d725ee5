// The analysed chart: everything the analysis of one chart found, as one
// value that every output reads. Every time in it counts whole beats from
// the start of the chart. It lists the chart's chords twice over:
// as the chart writes them (one per chord token, with where it stands) and
// as the analysis hears them (equal neighbours joined: C | C/E is one chord),
// each written chord pointing to the analysed chord that sounds at its onset.
// Groups, key regions, labels and arrows belong to the analysed chords.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sorvo/patterns.h>
#include <sorvo/reading.h>

#include <sorvo/chart.h>
#include "chords/simplified_chord.h"
#include "theory/block_list.h"
#include "theory/key.h"
#include "theory/rational.h"

namespace sorvo {

// A chord as the analysis hears it.
struct AnalysedChord {
  std::int64_t onset;     // beats from the start of the chart
  std::int64_t duration;  // beats
  Chord chord;            // as parsed from its first written chord, bass included
  std::uint32_t written;  // index of its first written chord
  std::uint32_t region;   // index of its key region
  Reading reading;        // what it is in its region's key
  std::optional<Arrow> arrow;
};

// A chord as the chart writes it: one chord token of a bar.
struct WrittenChord {
  std::uint32_t bar;       // the chart's bar, from 0
  std::uint32_t position;  // the token's place among the bar's chords, from 0
  std::int64_t onset;      // beats from the start of the chart
  std::int64_t duration;   // beats
  std::uint32_t symbol;    // index of its symbol in AnalysedChart::symbols
  std::uint32_t chord;     // index of the analysed chord sounding at its onset
};

// A symbol as the chart writes it, and the chord it names.
struct ChordSymbol {
  std::string text;
  SimplifiedChord chord;
};

// A key region as the analysed chart holds it: a stretch of analysed chords
// read in one key.
struct KeyRegionSpan {
  Key key;
  ChordSpan chords;
};

struct AnalysedChart {
  AnalysedChart() = default;
  // The chart taken over, its lists of chords and symbols copied into
  // memory, and every list no larger than what it holds: what a caller
  // keeps of an analysis (see theory/kept_memory.h).
  AnalysedChart(AnalysedChart&& chart, std::pmr::memory_resource* memory);

  // The chart's header values.
  std::string name;
  Rhythm rhythm;
  std::optional<std::string> key;  // as written
  std::vector<Section> sections;
  std::size_t bars = 0;

  // Kept in blocks: a long chart's chords are many.
  BlockList<WrittenChord> written;
  BlockList<AnalysedChord> chords;
  std::vector<KeyRegionSpan> regions;
  std::vector<Group> groups;
  // Each distinct symbol of the chart, once.
  std::pmr::vector<ChordSymbol> symbols;
  // The beats of the chart's complete 4-beat bars: the outputs show what
  // sounds before this time, and leave out an unfinished last bar.
  std::int64_t shown_beats = 0;
  std::string_view symbol(const WrittenChord& chord) const { return symbols[chord.symbol].text; }
  const SimplifiedChord& parsed_chord(const WrittenChord& chord) const { return symbols[chord.symbol].chord; }
  const Key& key_of(const AnalysedChord& chord) const { return regions[chord.region].key; }
  bool is_shown(const AnalysedChord& chord) const { return chord.onset < shown_beats; }
};

// The degree of a root in a key, as a roman numeral ("II", "bVI"); empty
// when the two cannot be spelled against each other.
std::string numeral(const Key& key, const Note& root);

}  // namespace sorvo
