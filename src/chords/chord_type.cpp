/*
 * Turns chord-type suffixes into interval lists and back through one table built from the
 * definitions on first use.
 */
#include "chords/chord_type.h"

#include "chords/chord_type_definitions.h"
#include "chords/chord_type_table.h"

namespace sorvo::chord_type {

namespace {

// Built on first use from the definitions, in their order, and only read after.
const ChordTypeTable& table() {
  // A function-local static is initialised once, on the first call, and the same table is returned
  // after that.
  static const ChordTypeTable filled = [] {
    ChordTypeTable names = ChordTypeTable::create(50);
    for (const chord_type_definitions::Definition& row : chord_type_definitions::definitions()) {
      // define lets a later name overwrite the reverse binding, so the list b3.b5.6 prints as
      // "dim7" rather than "dim".
      names.define(row.name, interval_list::of_string(row.intervals));
    }
    return names;
  }();
  return filled;
}

}  // namespace

Outcome<IntervalList> read(std::string_view text) {
  // A leading colon bypasses the table, so ":3.5" reads as a list even though "" names it.
  if (text.starts_with(':')) return interval_list::read(text.substr(1));
  if (const IntervalList* list = table().find_list(text)) return *list;
  return Failure("Unknown chord type: " + std::string(text));
}

std::string to_string(const IntervalList& list) {
  if (const std::string* name = table().find_name(list)) return *name;
  return std::string(":").append(interval_list::to_string(list));
}

}  // namespace sorvo::chord_type
