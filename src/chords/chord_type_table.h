// A two-way table between names and interval lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "chords/interval_list.h"

namespace sorvo {

class ChordTypeTable {
 public:
  static ChordTypeTable create(std::size_t capacity);

  // Binds name -> list and list -> name, replacing any earlier binding of
  // either key, so the later of two names for one list is the one printed.
  void define(std::string_view name, const IntervalList& list);
  // The list bound to the name, or null when it has none.
  const IntervalList* find_list(std::string_view name) const;
  // The name bound to the list, or null when it has none.
  const std::string* find_name(const IntervalList& list) const;

 private:
  explicit ChordTypeTable(std::size_t capacity);
  std::unordered_map<std::string, IntervalList> forward_;
  std::unordered_map<IntervalList, std::string, interval_list::Hash> reverse_;
};

}  // namespace sorvo
