// Text as a JSON string, for the outputs that write JSON.
#pragma once

#include <string>
#include <string_view>

namespace sorvo::report {

// A JSON string literal, quotes included: ", \, newline, tab and carriage
// return as \", \\, \n, \t and \r, other control characters as \u00XX. Valid
// UTF-8 is kept as it is; a byte that is not part of a valid UTF-8 sequence
// is read as Latin-1.
std::string json_string(std::string_view value);

}  // namespace sorvo::report
