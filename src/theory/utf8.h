// UTF-8 text cut into its characters, for the readers and writers that must
// not split one.
#pragma once

#include <cstddef>
#include <string_view>

namespace sorvo {

// The length of the valid UTF-8 sequence at the start of the text, 0 when it
// does not start with one (overlong forms, surrogates and code points beyond
// U+10FFFF are not valid). An empty text starts with none.
std::size_t utf8_sequence_length(std::string_view text);

}  // namespace sorvo
