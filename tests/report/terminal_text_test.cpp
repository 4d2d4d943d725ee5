// Escaping for the terminal: no byte of an input may start a line of its own
// or reach the terminal as a control sequence.
#include "report/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvo::report {
namespace {

TEST(TerminalText, EscapesControlCharacters) {
  EXPECT_EQ(escaped("Tune\nskipped \"X\"\t\x1b[2J\x07 \\ \xC2\x9B ok \xC3\xA9"),
            "Tune\\nskipped \"X\"\\t\\027[2J\\007 \\\\ \\194\\155 ok \xC3\xA9");
  EXPECT_EQ(escaped(std::string("nul\0end", 7)), "nul\\000end");
  EXPECT_EQ(escaped("return\r del\x7f"), "return\\013 del\\127");
  // A lone 0xC2 at the end, and one before a printable character, stay.
  EXPECT_EQ(escaped("\xC2\xA0 \xC2"), "\xC2\xA0 \xC2");
}

}  // namespace
}  // namespace sorvo::report
