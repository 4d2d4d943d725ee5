// The numbers and texts of MusicXML elements, as the schema writes them:
// surrounded by white space, decimals where whole numbers are meant.
#pragma once

#include <optional>
#include <string_view>

#include "theory/rational.h"

namespace sorvo::import::musicxml {

// A whole number, also written as a decimal ("1", "-1", "+2", "1.0");
// nothing for a fraction or other text.
std::optional<int> whole_number(std::string_view text);

// A decimal such as "3" or "1.5", exactly; nothing for other text or for
// values no score writes (a billion divisions, more than six decimals).
std::optional<Rational> decimal(std::string_view text);

}  // namespace sorvo::import::musicxml
