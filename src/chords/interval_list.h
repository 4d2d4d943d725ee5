// Interval lists: the intervals of a chord above its root, always held in
// ascending order (degree, then alteration). Duplicates stay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "theory/errors.h"
#include "theory/interval.h"

namespace sorvo {

using IntervalList = std::vector<Interval>;

namespace interval_list {

// Splits at '.', parses each item and sorts stably. A '.' at either end adds
// no item; two adjacent '.' give an empty item, which fails as an interval.
// Gives the failure of the first item that is no interval.
Outcome<IntervalList> read(std::string_view text);
// The same, throwing the failure.
IntervalList of_string(std::string_view text);
// The items joined with "."; the empty list gives "".
std::string to_string(const IntervalList& list);
// Lexicographic by interval order; a prefix sorts first.
int compare(const IntervalList& a, const IntervalList& b);

struct Hash {
  std::size_t operator()(const IntervalList& list) const;
};

}  // namespace interval_list
}  // namespace sorvo
