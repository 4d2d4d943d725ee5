// One input turned into charts: the whole conversion from the bytes of a
// file to the chart texts and what the report says of each tune.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvo::import {

struct ImportedTune {
  std::string name;
  int bars = 0;
  std::string chart;               // the chart file's text; empty when skipped
  std::vector<std::string> notes;  // what could not be carried over
  std::optional<std::string> skipped;  // why the tune is not written
};

// The tunes of an input: every link of an HTML playlist or a text of links,
// or the one tune of a **jazz file. An input that is neither gives no tune
// (the caller reports it).
std::vector<ImportedTune> import_text(std::string_view text);

}  // namespace sorvo::import
