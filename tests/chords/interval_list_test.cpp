/*
 * Checks that dot-separated interval text parses into a sorted list and prints back, that empty or
 * unknown items fail, and how two lists order. It also checks ChordTypeTable, which maps names to
 * lists and lists to names. A later definition takes over its name in one direction and its list
 * in the other.
 */
#include "chords/interval_list.h"

#include <gtest/gtest.h>

#include "chords/chord_type_table.h"
#include "support/failure_message.h"

namespace sorvo {
namespace {

using testing::failure_message;

TEST(IntervalList, ParsesSortsAndPrints) {
  struct Case {
    const char* text;
    const char* printed;
  };
  // Items are sorted and repeats kept; a single leading or trailing dot is dropped, so "." alone
  // is the empty list. Sorting puts #5 before b6.
  for (const Case& c : {Case{"", ""}, Case{"3.5", "3.5"}, Case{"b7.3.5", "3.5.b7"}, Case{"3.3.5", "3.3.5"},
                        Case{"#11.b7.9.5.3", "3.5.b7.9.#11"}, Case{"#5.b6.5", "5.#5.b6"}, Case{".3.5", "3.5"},
                        Case{"3.5.", "3.5"}, Case{".3.5.", "3.5"}, Case{".", ""}, Case{"9", "9"}}) {
    EXPECT_EQ(interval_list::to_string(interval_list::of_string(c.text)), c.printed) << c.text;
  }
}

TEST(IntervalList, EmptyOrBadItemsFail) {
  struct Case {
    const char* text;
    const char* message;
  };
  // An empty item between dots fails with an empty name. Only dots separate items, so "3,5" is one
  // bad item, and 14 is out of range.
  for (const Case& c : {Case{"3..5", "Invalid interval: "}, Case{"..", "Invalid interval: "},
                        Case{"..3", "Invalid interval: "}, Case{"3..", "Invalid interval: "},
                        Case{"3.x", "Invalid interval: x"}, Case{"3,5", "Invalid interval: 3,5"},
                        Case{"3.5.14", "Invalid interval: 14"}}) {
    EXPECT_EQ(failure_message([&] { interval_list::of_string(c.text); }), c.message) << c.text;
  }
}

TEST(IntervalList, ComparesItemByItemWithPrefixesFirst) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // The first differing item decides before length does: 3.#5 sorts after 3.5.b7 at the second
  // item, and b3 sorts before 3.
  for (const Case& c : {Case{"", "", 0}, Case{"3.5", "3.5", 0}, Case{"3.5", "3.5.b7", -1}, Case{"", "3", -1},
                        Case{"b3.5.b7", "3.5", -1}, Case{"3.#5", "3.5.b7", 1}, Case{"4.5", "3.5.7.9", 1}}) {
    EXPECT_EQ(interval_list::compare(interval_list::of_string(c.a), interval_list::of_string(c.b)), c.order) << c.a << " ? " << c.b;
    EXPECT_EQ(interval_list::compare(interval_list::of_string(c.b), interval_list::of_string(c.a)), -c.order) << c.b << " ? " << c.a;
  }
}

TEST(ChordTypeTable, LaterDefinitionsOwnTheirKeys) {
  // The argument to create is not looked at here; the table is filled only by define.
  ChordTypeTable table = ChordTypeTable::create(4);
  IntervalList triad = interval_list::of_string("3.#5");
  table.define("+", triad);
  table.define("aug", triad);
  table.define("x", interval_list::of_string("3"));
  // Redefining x replaces the list that the name x finds.
  table.define("x", interval_list::of_string("4"));
  EXPECT_EQ(*table.find_list("+"), triad);
  EXPECT_EQ(*table.find_list("aug"), triad);
  // Both + and aug share the triad, and the later definition, aug, names it.
  EXPECT_EQ(*table.find_name(triad), "aug");
  EXPECT_EQ(*table.find_list("x"), interval_list::of_string("4"));
  // The list 3 keeps its name although the name now means another list.
  EXPECT_EQ(*table.find_name(interval_list::of_string("3")), "x");
}

TEST(ChordTypeTable, MissingKeysHaveNoEntry) {
  ChordTypeTable table = ChordTypeTable::create(4);
  table.define("m", interval_list::of_string("b3.5"));
  // Lookups are exact and case-sensitive, and a miss gives nullptr rather than throwing.
  EXPECT_EQ(table.find_list("M"), nullptr);
  EXPECT_EQ(table.find_list(""), nullptr);
  EXPECT_EQ(table.find_name(interval_list::of_string("3.5")), nullptr);
}

}  // namespace
}  // namespace sorvo
