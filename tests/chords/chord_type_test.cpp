/*
 * Checks chord_type::read against every row of the definition table, and checks that
 * chord_type::to_string prints a list back by its table name. When two rows share a list, the
 * later name is printed, and a list with no name keeps its explicit colon form. Names must match
 * exactly: a different case, an alias or surrounding spaces all fail.
 */
#include "chords/chord_type.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chords/chord_type_definitions.h"
#include "support/failure_message.h"

namespace sorvo {
namespace {

using testing::failure_message;

// Turns read's outcome into a list or throws its failure, so failure_message can catch bad text.
IntervalList type_of(std::string_view text) { return value_or_throw(chord_type::read(text)); }
std::string printed(std::string_view text) { return chord_type::to_string(type_of(text)); }

TEST(Chordtype, EveryNameGivesItsListAndPrintsBackUnlessALaterNameTookTheList) {
  // A list defined twice prints as its later name.
  const std::set<std::string_view> overridden = {"dim", "7#5", "9#5", "+"};
  // Collects the names so that the size check at the end proves no name appears in two rows.
  std::set<std::string_view> names;
  for (const chord_type_definitions::Definition& row : chord_type_definitions::definitions()) {
    SCOPED_TRACE(std::string(row.name));
    names.insert(row.name);
    IntervalList list = type_of(row.name);
    EXPECT_EQ(interval_list::to_string(list), row.intervals);
    // An overridden name still reads as its list, but that list prints under a later row's name.
    if (!overridden.contains(row.name)) {
      EXPECT_EQ(chord_type::to_string(list), row.name);
    }
  }
  EXPECT_EQ(names.size(), chord_type_definitions::definitions().size());
}

TEST(Chordtype, DuplicatedListsPrintTheirLaterName) {
  struct Case {
    const char* name;
    const char* printed;
  };
  for (const Case& c : {Case{"dim", "dim7"}, Case{"dim7", "dim7"}, Case{"7#5", "7+"}, Case{"9#5", "9+"},
                        Case{"+", "aug"}, Case{"aug", "aug"}}) {
    EXPECT_EQ(printed(c.name), c.printed) << c.name;
  }
}

TEST(Chordtype, ExplicitListsAfterAColon) {
  struct Case {
    const char* text;
    const char* printed;
  };
  // The empty text is the plain triad, which prints as the empty name, as ":3.5" shows. Repeated
  // items are kept, so ":3.3.5" matches no name.
  for (const Case& c : {Case{"", ""}, Case{":b7.3.5", "7"}, Case{":", ":"}, Case{":3.3.5", ":3.3.5"},
                        Case{":3.5.b7.#11", "7#11"}, Case{":3.5.b7.#9.b13", ":3.5.b7.#9.b13"},
                        Case{":.3.5.b7", "7"}, Case{":3.5.b7.", "7"}, Case{":3.5", ""}, Case{":b3.b5.bb7", ":b3.b5.bb7"}}) {
    EXPECT_EQ(printed(c.text), c.printed) << c.text;
  }
  // A bare colon is the empty list, unlike the empty text, which is the triad.
  EXPECT_EQ(type_of(":"), IntervalList{});
  EXPECT_EQ(failure_message([] { type_of(":3..5"); }), "Invalid interval: ");
  // An item error names only the bad item, here b77.
  EXPECT_EQ(failure_message([] { type_of(":3.5.b77"); }), "Invalid interval: b77");
}

TEST(Chordtype, NamesMatchWholeAndExactly) {
  for (const char* text : {"maj7", "M7", "min7", "-7", "7alt", "13#11", "MAJ7", " 7", "7 ", "m7b", "Dim"}) {
    EXPECT_EQ(failure_message([&] { type_of(text); }), "Unknown chord type: " + std::string(text));
  }
}

}  // namespace
}  // namespace sorvo
