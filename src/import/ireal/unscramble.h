// The music field of an irealb link is stored shuffled: this restores it.
#pragma once

#include <string>
#include <string_view>

namespace sorvo::import {

// The field with its "1r34LbKcu7" prefix removed and each block of 50
// characters put back in order. Characters, not bytes, are moved: a UTF-8
// sequence ("•", "♩" in a comment) stays whole, and a byte that is no part of
// a valid sequence counts as one character. The shuffle is its own inverse, so the same
// function also shuffles (the prefix is then not added).
std::string unscramble(std::string_view music);

// The unshuffled text with the three short forms it uses spelled out:
// "Kcl" is a bar line and a one-bar repeat, "LZ" an empty cell and a bar
// line, "XyQ" three empty cells.
std::string expand_short_forms(std::string_view music);

}  // namespace sorvo::import
