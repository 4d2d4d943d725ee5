#include "chords/chord_kind.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "chords/chord_type_definitions.h"
#include "chords/chord_type.h"

namespace sorvo {
namespace {

TEST(Chordkind, KindOfEveryTableType) {
  const std::map<std::string_view, std::string_view> kinds = {
      {"7", "7"},       {"9", "7"},       {"13", "7"},       {"7b9", "7"},     {"13b9", "7"},     {"7#9", "7"},
      {"13#9", "7"},    {"7b5", "7"},     {"9b5", "7"},      {"7#5", "7"},     {"9#5", "7"},      {"7+", "7"},
      {"9+", "7"},      {"7#5#9", "7"},   {"7b5b9", "7"},    {"7#5b9", "7"},   {"7b5#9", "7"},    {"7#11", "7"},
      {"9#11", "7"},    {"", "Maj"},      {"Maj7", "Maj"},   {"Maj9", "Maj"},  {"6", "Maj"},      {"69", "Maj"},
      {"Maj7#11", "Maj"}, {"m6", "m6"},   {"m7", "m7"},      {"m9", "m7"},     {"m11", "m7"},     {"mMaj7", "mMaj7"},
      {"m", "m"},       {"m7b5", "m7b5"}, {"dim", "dim"},    {"dim7", "dim"},  {"sus", "??"},     {"7sus", "??"},
      {"9sus", "??"},   {"+", "??"},      {"aug", "??"},
  };
  for (const chord_type_definitions::Definition& row : chord_type_definitions::definitions()) {
    ASSERT_TRUE(kinds.contains(row.name)) << row.name;
    EXPECT_EQ(chord_kind::name(chord_kind::of_intervals(value_or_throw(chord_type::read(row.name)))), kinds.at(row.name))
        << row.name;
  }
  // Each table row must appear in the map, and the sizes must match, so the map holds no extra
  // entries.
  EXPECT_EQ(kinds.size(), chord_type_definitions::definitions().size());
}

TEST(Chordkind, ExplicitTypesNeedExactIntervals) {
  struct Case {
    const char* intervals;
    const char* kind;
  };
  for (const Case& c : {Case{"3.b7", "7"}, Case{"b3.b5", "??"}, Case{"b3.5.6.b7", "m6"}, Case{"3.#5", "??"},
                        Case{"", "??"}, Case{"b3.3.5", "Maj"}, Case{"b3.b5.bb7", "??"}, Case{"b3.#4.b7", "??"},
                        Case{"b3.b6", "??"}, Case{"b3.#5", "??"}, Case{"3.b3.b7", "7"}, Case{"3.5.3", "Maj"},
                        Case{"b3.5.7.b7", "m7"}, Case{"b3.b5.6.b7", "m7b5"}}) {
    EXPECT_EQ(chord_kind::name(chord_kind::of_intervals(interval_list::of_string(c.intervals))), c.kind) << c.intervals;
  }
}

TEST(Chordkind, EveryKindHasItsNameAndIsFoundByIt) {
  // The expected order of chord_kind::all, which index must follow.
  const std::array<std::string_view, 8> expected = {"7", "Maj", "m6", "m7", "mMaj7", "m", "m7b5", "dim"};
  ASSERT_EQ(chord_kind::all.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ChordKind kind = chord_kind::all[i];
    EXPECT_EQ(chord_kind::index(kind), i);
    EXPECT_EQ(chord_kind::name(kind), expected[i]);
    EXPECT_EQ(chord_kind::of_name(expected[i]), kind) << expected[i];
  }
  EXPECT_EQ(chord_kind::name(std::optional<ChordKind>()), "??");
  for (const char* text : {"??", "", "maj", "m9", "7 ", "dim7"}) EXPECT_EQ(chord_kind::of_name(text), std::nullopt) << text;
}

}  // namespace
}  // namespace sorvo
