// Composer names in reading order, given name first, as musicians write them
// on a lead sheet ("John Coltrane", "Cedar Walton").
#pragma once

#include <string>
#include <string_view>

namespace sorvo::import {

// iReal Pro stores one composer surname first, as two words, joining the
// words of a longer name with '-' ("Walton Cedar", "Jobim Antonio-Carlos"),
// and shows it turned round ("Cedar Walton", "Antonio-Carlos Jobim"). Two
// words made only of letters, '-', '\'' and '.' are turned round; anything
// else is kept as written: one word ("Traditional", several composers as
// "Rodgers-Hart"), three words or more ("Thelonious Monk, Kenny Clarke").
std::string ireal_composer(std::string_view name);

// A **jazz composer record writes "Surname, Given names" ("Coltrane, John",
// "Cole, Nat King"), which reads "Given names Surname". A name without
// exactly one comma, or with a parenthesis, is kept as written
// ("Traditional", "Davenport, John (Otis Blackwell)").
std::string jazz_composer(std::string_view name);

}  // namespace sorvo::import
