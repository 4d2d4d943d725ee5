// Songs held in irealb:// and irealbook:// links, wherever they stand in a
// text (an exported HTML playlist, a file of links, a forum post).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvo::import {

struct IrealSong {
  std::string title;  // as written, article at the end ("Gentle Rain, The")
  std::string composer;
  std::string style;
  std::string key;    // "Bb", "A-" for A minor
  std::string music;  // the chart in plain form: unshuffled, short forms spelled out
  std::optional<int> tempo;
};

// Whether the text holds at least one link.
bool holds_links(std::string_view text);

// The songs of every link in the text, in order. A link runs from its scheme
// to the first double quote, blank or angle bracket (titles hold apostrophes) and is percent-decoded; songs are
// separated by "===" and, with more than one piece, the last piece names the
// playlist and is not a song.
std::vector<IrealSong> read_links(std::string_view text);

}  // namespace sorvo::import
