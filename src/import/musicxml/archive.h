// Compressed MusicXML (.mxl): a zip archive whose META-INF/container.xml
// names the score file among its entries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "report/input.h"

namespace sorvo::import::musicxml {

// What an archive may hold: far above any real score (a few hundred KB
// unpacked), far below what would exhaust memory. Its score may be as large
// as a plain input.
inline constexpr std::size_t max_archive_entries = 10'000;
inline constexpr std::size_t max_entry_bytes = report::input_limit;

// Whether the bytes start as a zip archive does.
bool is_archive(std::string_view bytes);

// The score file of an archive: the first MusicXML rootfile its container
// names (without a container, the first .xml or .musicxml entry outside
// META-INF). Throws ScoreError when the archive cannot be read, holds too
// many entries, or an entry unpacks past the bound.
std::string score_in_archive(std::string_view bytes);

}  // namespace sorvo::import::musicxml
