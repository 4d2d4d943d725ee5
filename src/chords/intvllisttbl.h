// A two-way table between names and interval lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "chords/intvllist.h"

namespace sorvo {

class Intvllisttbl {
 public:
  static Intvllisttbl create(std::size_t capacity);

  // Binds name -> list and list -> name, replacing any earlier binding of
  // either key, so the later of two names for one list is the one printed.
  void define(std::string_view name, const Intvllist& list);
  // Both throw Not_found when the key has no entry.
  const Intvllist& lookup(std::string_view name) const;
  const std::string& revlookup(const Intvllist& list) const;
  // The name bound to the list, or null when it has none.
  const std::string* find_name(const Intvllist& list) const;

 private:
  explicit Intvllisttbl(std::size_t capacity);
  std::unordered_map<std::string, Intvllist> forward_;
  std::unordered_map<Intvllist, std::string, intvllist::Hash> reverse_;
};

}  // namespace sorvo
