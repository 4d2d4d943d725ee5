// UTF-8 text cut into its characters, for the readers and writers that must
// not split one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvo {

// The length of the valid UTF-8 sequence at the start of the text, 0 when it
// does not start with one (overlong forms, surrogates and code points beyond
// U+10FFFF are not valid). An empty text starts with none.
std::size_t utf8_sequence_length(std::string_view text);

// A byte that is no part of valid UTF-8, read as the Latin-1 character it is
// in older files, in UTF-8.
std::string latin1_in_utf8(unsigned char byte);
// The text in valid UTF-8: valid sequences as they are, any other byte read
// as Latin-1.
std::string as_utf8(std::string_view text);

}  // namespace sorvo
