#include "chords/chordtype.h"

#include "chords/chorddefs.h"
#include "chords/intvllisttbl.h"

namespace sorvo::chordtype {

namespace {

// Built on first use from the definitions, in their order, and only read after.
const Intvllisttbl& table() {
  static const Intvllisttbl filled = [] {
    Intvllisttbl names = Intvllisttbl::create(50);
    for (const chorddefs::Definition& row : chorddefs::definitions()) {
      names.define(row.name, intvllist::of_string(row.intervals));
    }
    return names;
  }();
  return filled;
}

}  // namespace

Intvllist of_string(std::string_view text) {
  if (text.starts_with(':')) return intvllist::of_string(text.substr(1));
  return table().lookup(text);
}

std::string to_string(const Intvllist& list) {
  if (const std::string* name = table().find_name(list)) return *name;
  return std::string(":").append(intvllist::to_string(list));
}

}  // namespace sorvo::chordtype
