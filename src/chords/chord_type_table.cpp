/*
 * Keeps a name-to-list map and a list-to-name map in step; lookups return pointers into them, or
 * null.
 */
#include "chords/chord_type_table.h"

#include "theory/utils.h"

namespace sorvo {

// The capacity is the starting bucket count of each map.
ChordTypeTable::ChordTypeTable(std::size_t capacity) : forward_(capacity), reverse_(capacity) {}

ChordTypeTable ChordTypeTable::create(std::size_t capacity) { return ChordTypeTable(capacity); }

void ChordTypeTable::define(std::string_view name, const IntervalList& list) {
  // Redefining a name with a new list leaves the old list's reverse entry still naming it.
  forward_.insert_or_assign(std::string(name), list);
  reverse_.insert_or_assign(list, std::string(name));
}

const IntervalList* ChordTypeTable::find_list(std::string_view name) const {
  auto entry = forward_.find(std::string(name));
  return entry == forward_.end() ? nullptr : &entry->second;
}

const std::string* ChordTypeTable::find_name(const IntervalList& list) const {
  auto entry = reverse_.find(list);
  return entry == reverse_.end() ? nullptr : &entry->second;
}


}  // namespace sorvo
