#include "theory/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvo {
namespace {

TEST(Utf8, TextBecomesValidUtf8ReadingStrayBytesAsLatin1) {
  struct Case {
    std::string text;
    std::string utf8;
  };
  const Case cases[] = {
      {"Blue Bossa", "Blue Bossa"},
      {"Caf\xc3\xa9", "Caf\xc3\xa9"},         // valid UTF-8 stays
      {"Caf\xe9", "Caf\xc3\xa9"},             // Latin-1 e acute
      {"\xff\x80", "\xc3\xbf\xc2\x80"},       // bytes that start no sequence
      {"\xe2\x82", "\xc3\xa2\xc2\x82"},       // a sequence cut short
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},  // a surrogate
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(as_utf8(c.text), c.utf8) << c.text;
}

}  // namespace
}  // namespace sorvo
