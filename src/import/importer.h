// One input turned into charts: the whole conversion from the bytes of a
// file to the chart texts and what the report says of each tune.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvo::import {

// What the source tells of a tune besides its chords, for the metadata table.
struct TuneFacts {
  std::string composer;
  std::optional<int> year;
  std::string style;
  std::string key;
  std::string meter;  // the meters as written, in the order first played: "4/4", "5/4, 4/4"
  std::optional<int> tempo;
  std::string source;
  int index = 1;
};

struct ImportedTune {
  std::string name;
  int bars = 0;
  TuneFacts facts;
  std::string chart;               // the chart file's text; empty when skipped
  std::vector<std::string> notes;  // what could not be carried over
  std::optional<std::string> skipped;  // why the tune is not written
};

// The tunes of an input: every link of an HTML playlist or a text of links,
// or the one tune of a **jazz file. An input that is neither gives no tune
// (the caller reports it). Each tune records the source's name and its place
// in it, from 1.
std::vector<ImportedTune> import_text(std::string_view text, std::string_view source = {});

}  // namespace sorvo::import
