#include "score/key_colour.h"

#include <gtest/gtest.h>

namespace sorvo::score {
namespace {

TEST(KeyColour, TheInkThePageGivesTheKey) {
  struct Case {
    std::string key;
    std::string colour;
  };
  // hsl(hue, 70%, 26%) for a major key and 22% for a minor one, the hue
  // 200 degrees at C and 30 more each fifth up.
  for (const Case& c : {Case{"C", "#145271"}, Case{"Am", "#11455F"}, Case{"F#", "#713314"}, Case{"Bbm", "#5F5211"},
                        Case{"Cm", "#1E5F11"}, Case{"Gb", "#713314"}, Case{"Cbb", "#333333"}}) {
    const bool minor = c.key.ends_with('m');
    const Key key{Note::of_string(minor ? c.key.substr(0, c.key.size() - 1) : c.key), minor};
    EXPECT_EQ(key_colour(key), c.colour) << c.key;
  }
}

}  // namespace
}  // namespace sorvo::score
