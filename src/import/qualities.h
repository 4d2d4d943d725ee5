// The chord qualities both sources write, as interval lists the analyser
// reads. iReal spellings are the keys (^7, -7, h7, o7, 7alt ...); the word
// spellings of the **jazz files (maj7, min7, hdim7, dim7 ...) are first
// rewritten into them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvo::import::qualities {

// The interval list of a quality in iReal spelling ("-7" gives "b3.5.b7"),
// or nothing when the table does not hold it.
std::optional<std::string_view> intervals(std::string_view quality);

// A **jazz quality in iReal spelling: "min7" gives "-7", "maj" gives "",
// "min:maj7" gives "-^7", "hdim7" gives "h7"; other text is returned as is.
std::string from_word_spelling(std::string_view quality);

}  // namespace sorvo::import::qualities
