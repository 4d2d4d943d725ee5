// A score in the compressed MusicXML form (.mxl): a zip archive holding the
// type of its content, META-INF/container.xml naming the score, and the
// score itself.
#pragma once

#include <string>
#include <string_view>

namespace sorvo::score {

// The archive's bytes, holding document as the file score_name (ending in
// ".musicxml"). The same document always gives the same bytes: the entries
// carry a fixed time. Throws std::runtime_error when the archive cannot be
// made (out of memory).
std::string compressed_score(std::string_view document, const std::string& score_name);

}  // namespace sorvo::score
