// The chord-type suffixes and their interval lists, in order of definition.
#pragma once

#include <span>
#include <string_view>

namespace sorvo::chord_type_definitions {

struct Definition {
  std::string_view name;       // the chord-symbol suffix ("" is the major triad)
  std::string_view intervals;  // an interval list as text, e.g. "3.5.b7"
};

std::span<const Definition> definitions();

}  // namespace sorvo::chord_type_definitions
