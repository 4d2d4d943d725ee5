// JSON string literals: what is escaped and how bytes that are not UTF-8
// are read.
#include "report/json_string.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvo::report {
namespace {

TEST(JsonString, EscapesWhatJsonNeedsAndKeepsValidUtf8) {
  struct Case {
    std::string value;
    std::string json;
  };
  for (const Case& c : {
           Case{"", R"("")"},
           Case{"Bb7", R"("Bb7")"},
           Case{"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
           Case{"tab\tnew\nreturn\r", R"("tab\tnew\nreturn\r")"},
           Case{std::string("nul\0bell\a del\x7f", 14), R"("nul\u0000bell\u0007 del\u007f")"},
           // Valid UTF-8 of two, three and four bytes stays as it is.
           Case{"caf\xc3\xa9 \xe2\x99\xad \xf0\x9d\x84\x9e", "\"caf\xc3\xa9 \xe2\x99\xad \xf0\x9d\x84\x9e\""},
           // A lone Latin-1 byte, a cut sequence, an overlong form and a surrogate.
           Case{"caf\xe9", R"("caf\u00e9")"},
           Case{"\xe2\x99", R"("\u00e2\u0099")"},
           Case{"\xc0\xaf", R"("\u00c0\u00af")"},
           Case{"\xed\xa0\x80", R"("\u00ed\u00a0\u0080")"},
       }) {
    EXPECT_EQ(json_string(c.value), c.json) << c.value;
  }
}

}  // namespace
}  // namespace sorvo::report
