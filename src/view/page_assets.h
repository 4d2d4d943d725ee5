// The page's style sheet and script, kept as files beside the sources
// (page.css, page.js) and built into the program as text.
#pragma once

#include <string_view>

namespace sorvo::view {

extern const std::string_view page_style;
extern const std::string_view page_script;

}  // namespace sorvo::view
