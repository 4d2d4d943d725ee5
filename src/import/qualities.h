// The word spellings of the **jazz files (maj7, min7, hdim7, dim7 ...) in
// the iReal spelling of the chord quality table.
#pragma once

#include <string>
#include <string_view>

namespace sorvo::import::qualities {

// A **jazz quality in iReal spelling: "min7" gives "-7", "maj" gives "",
// "min:maj7" gives "-^7", "hdim7" gives "h7"; other text is returned as is.
std::string from_word_spelling(std::string_view quality);

}  // namespace sorvo::import::qualities
