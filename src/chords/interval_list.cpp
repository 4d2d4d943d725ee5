/*
 * Reads dot-separated interval lists into sorted lists and prints, compares and hashes them.
 * Because read sorts, "5.3" and "3.5" give equal lists, so they hash and look up as one key.
 */
#include "chords/interval_list.h"

#include <algorithm>

#include "theory/utils.h"

namespace sorvo::interval_list {

namespace {

// The items between the dots. A dot at the very start or the very end opens
// or closes no item; two adjacent dots enclose an empty one.
std::vector<std::string_view> items_of(std::string_view text) {
  // ".3.5." splits into "", "3", "5", "" and keeps "3", "5"; "" gives one empty item and then
  // none, an empty list; "3..5" keeps its empty middle item for Interval::read to judge.
  std::vector<std::string_view> items;
  for (std::size_t start = 0;;) {
    std::size_t dot = text.find('.', start);
    // On the last item dot is npos, so dot - start wraps and substr takes the rest of the text.
    items.push_back(text.substr(start, dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // The loop always pushes at least one item, so front() is safe here.
  if (items.front().empty()) items.erase(items.begin());
  if (!items.empty() && items.back().empty()) items.pop_back();
  return items;
}

}  // namespace

Outcome<IntervalList> read(std::string_view text) {
  IntervalList list;
  for (std::string_view item : items_of(text)) {
    Outcome<Interval> interval = Interval::read(item);
    if (const Failure* failure = std::get_if<Failure>(&interval)) return *failure;
    list.push_back(std::get<Interval>(interval));
  }
  std::ranges::stable_sort(list);
  return list;
}

IntervalList of_string(std::string_view text) { return value_or_throw(read(text)); }

std::string to_string(const IntervalList& list) {
  std::string text;
  for (const Interval& interval : list) {
    if (!text.empty()) text += '.';
    text += interval.to_string();
  }
  return text;
}

int compare(const IntervalList& a, const IntervalList& b) {
  // Maps the three-way result to -1, 0 or 1; a list that is a prefix of another sorts first.
  return utils::sign(std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end()));
}

std::size_t Hash::operator()(const IntervalList& list) const {
  std::size_t hash = list.size();
  // Seeding with the size and mixing by 31 makes lists that differ in order or length hash apart.
  for (const Interval& interval : list) hash = hash * 31 + interval.hash();
  return hash;
}

}  // namespace sorvo::interval_list
