/*
 * Holds two hash maps, names to interval lists and lists to names, which define writes together.
 * lookup and revlookup throw Not_found on a missing key, while find_name answers null instead.
 */
#include "chords/intvllisttbl.h"

#include "theory/utils.h"

namespace sorvo {

Intvllisttbl::Intvllisttbl(std::size_t capacity) : forward_(capacity), reverse_(capacity) {}

Intvllisttbl Intvllisttbl::create(std::size_t capacity) { return Intvllisttbl(capacity); }

void Intvllisttbl::define(std::string_view name, const Intvllist& list) {
  forward_.insert_or_assign(std::string(name), list);
  // A second name for the same list overwrites this entry, but the first name's forward_ entry
  // stays, so both names still look up the list.
  reverse_.insert_or_assign(list, std::string(name));
}

const Intvllist& Intvllisttbl::lookup(std::string_view name) const {
  auto entry = forward_.find(std::string(name));
  if (entry == forward_.end()) throw Not_found();
  return entry->second;
}

const std::string* Intvllisttbl::find_name(const Intvllist& list) const {
  auto entry = reverse_.find(list);
  return entry == reverse_.end() ? nullptr : &entry->second;
}

const std::string& Intvllisttbl::revlookup(const Intvllist& list) const {
  if (const std::string* name = find_name(list)) return *name;
  throw Not_found();
}

}  // namespace sorvo
