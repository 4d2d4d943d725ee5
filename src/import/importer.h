// One input turned into tunes: the whole conversion from the bytes of a file
// to the charts and what the report says of each tune.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <sorvo/import.h>

namespace sorvo::import {

// The tunes of an input: every link of an HTML playlist or a text of links,
// or the one tune of a **jazz file. An input that is neither gives no tune
// (the caller reports it). Each tune records the source's name and its place
// in it, from 1.
std::vector<ImportedTune> import_text(std::string_view text, std::string_view source = {});

// Whether an input is a MusicXML score: named .musicxml, .xml or .mxl, or
// (read from standard input) a zip archive or a document that opens with a
// score element.
bool is_score(std::string_view name, std::string_view bytes);

// The one tune of a MusicXML score, plain or compressed; or, when the bytes
// are no readable score, why not. A score without a title is named after its
// file (the name given, "-" for standard input).
std::variant<ImportedTune, std::string> import_score(std::string_view name, std::string_view bytes);

// The tunes of an input of any of these kinds: a score, else a playlist, a
// text of links or a **jazz file. name is the input's, "-" for standard
// input; the tunes' source names it as messages do ("standard input"). Throws
// Error: UnreadableScore with the reason a score cannot be read, UnknownInput
// for an input of none of the kinds.
std::vector<ImportedTune> import_input(std::string_view name, std::string_view bytes);

}  // namespace sorvo::import
