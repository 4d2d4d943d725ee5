#include "score/key_colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "theory/utils.h"

namespace sorvo::score {
namespace {

// The page's colours are written as hue, saturation and lightness; this is
// the same colour in red, green and blue.
std::string rgb_of_hsl(double hue, double saturation, double lightness) {
  const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
  auto channel = [&](double n) {
    const double k = std::fmod(n + hue / 30, 12);
    const double value = lightness - chroma / 2 * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    return static_cast<int>(std::lround(value * 255));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(0), channel(8), channel(4));
  return text;
}

}  // namespace

std::string key_colour(const Key& key) {
  // Keys of a double accidental have no colour of their own on the page.
  if (std::abs(key.tonic.alt()) > 1) return "#333333";
  const double hue = utils::mod(key.fifths() * 30 + 200, 360);
  return key.is_minor ? rgb_of_hsl(hue, 0.70, 0.22) : rgb_of_hsl(hue, 0.70, 0.26);
}

}  // namespace sorvo::score
