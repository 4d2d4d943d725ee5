// The tunes an input names: a chart file is one tune; an iReal Pro playlist,
// a text of links, a **jazz file or a MusicXML score is imported in memory
// into one tune per chart it holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sorvo/chart.h>

namespace sorvo::view {

struct TuneSource {
  std::string title;                    // the tune's name, else the input's
  std::optional<std::string> composer;  // when the input names one
  std::optional<Chart> chart;           // none when the tune cannot be read
  // How messages name the tune, escaped for the terminal: the input's name,
  // and for one tune of a playlist or link text its title in quotes.
  std::string place;
  std::string failure;  // when there is no chart, the message saying why: the place, then the reason
};

// The input's tunes; "-" reads standard input. An input that cannot be read,
// or that is neither a chart nor anything the importer reads, gives one tune
// without a chart, failing as the chart reader fails on it.
std::vector<TuneSource> tune_sources(const std::string& input);

}  // namespace sorvo::view
