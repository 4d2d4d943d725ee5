#include "structure/chord_symbol_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failure_message.h"

namespace sorvo {
namespace {

using testing::failure_message;

TEST(ChordSymbolCache, ReadsEachSymbolAsTheParserDoes) {
  ChordSymbolCache symbols;
  EXPECT_EQ(symbols.chord("Bb13b9").to_string(), "Bb7");
  EXPECT_EQ(symbols.chord("Bb13b9").original().to_string(), "Bb13b9");
  // A symbol that fails is not kept: it fails again.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(failure_message([&] { symbols.chord("Cmaj7"); }), "Unknown chord type: maj7");
}

TEST(ChordSymbolCache, StaysRightPastItsBound) {
  ChordSymbolCache symbols;
  // 21 roots, 21 basses and a fifth written up to eleven times over make
  // more distinct symbols than the cache keeps.
  std::vector<std::string> notes;
  for (const char* letter : {"C", "D", "E", "F", "G", "A", "B"}) {
    for (const char* accidental : {"", "b", "#"}) notes.push_back(std::string(letter) + accidental);
  }
  std::string fifths;
  for (int repeats = 0; repeats < 12; ++repeats, fifths += ".5") {
    for (const std::string& root : notes) {
      for (const std::string& bass : notes) {
        const std::string symbol = root + ":3.5.b7" + fifths + "/" + bass;
        ASSERT_EQ(symbols.chord(symbol).to_string(), root + "7") << symbol;
      }
    }
  }
  EXPECT_EQ(symbols.chord("F#m7").to_string(), "F#m7");
}

}  // namespace
}  // namespace sorvo
