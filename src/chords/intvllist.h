// Interval lists: the intervals of a chord above its root, always held in
// ascending order (degree, then alteration). Duplicates stay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "theory/intvl.h"

namespace sorvo {

using Intvllist = std::vector<Intvl>;

namespace intvllist {

// Splits at '.', parses each item and sorts stably. A '.' at either end adds
// no item; two adjacent '.' give an empty item, which fails as an interval.
Intvllist of_string(std::string_view text);
// The items joined with "."; the empty list gives "".
std::string to_string(const Intvllist& list);
// Lexicographic by interval order; a prefix sorts first.
int compare(const Intvllist& a, const Intvllist& b);

struct Hash {
  std::size_t operator()(const Intvllist& list) const;
};

}  // namespace intvllist
}  // namespace sorvo
