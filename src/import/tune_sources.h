// The tunes an input names: a chart file is one tune; an iReal Pro playlist,
// a text of links, a **jazz file or a MusicXML score is imported in memory
// into one tune per chart it holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sorvo/chart.h>

namespace sorvo::import {

struct TuneSource {
  std::string title;                    // the tune's name, else the input's
  std::optional<std::string> composer;  // when the input names one
  // Beats a minute: a chart's tempo, an imported tune's when its source
  // gives one.
  std::optional<std::int64_t> tempo;
  std::optional<Chart> chart;           // none when the tune cannot be read
  std::vector<std::string> notes;       // what the import could not carry over
  // Why an imported tune has no chart, as the importer says; none for an
  // input that gives no tune at all.
  std::optional<std::string> skipped;
  // How messages name the tune, escaped for the terminal: the input's name,
  // and for one tune of a playlist or link text its title in quotes.
  std::string place;
  std::string failure;  // when there is no chart, the message saying why: the place, then the reason
};

// The input's tunes; "-" reads standard input. An input that cannot be read,
// or that is neither a chart nor anything the importer reads, gives one tune
// without a chart, failing as the chart reader fails on it.
std::vector<TuneSource> tune_sources(const std::string& input);

}  // namespace sorvo::import
