// The chart record: what a chart file says, header and bars. Only the bars
// feed the analysis; the other fields are read and validated.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvo {

struct Rhythm {
  std::int64_t meter = 4;  // beats per bar: 3 for "3/4", else 4
  std::int64_t style = 1;  // 4 Bossa Nova, 8 Jazz Waltz, 1 anything else
  friend bool operator==(const Rhythm&, const Rhythm&) = default;
};

// One chord of a bar: its name as written, a view into the chart's text (a
// bar-start "_" names the chord it repeats), and its number of beats.
using BarEntry = std::pair<std::string_view, std::int64_t>;
using Bar = std::vector<BarEntry>;

struct Chorus {
  std::int64_t first_bar = 0;
  std::int64_t last_bar = 0;
  std::int64_t repeat = 0;
  friend bool operator==(const Chorus&, const Chorus&) = default;
};

struct Section {
  std::int64_t count;
  char letter;  // 'A' or 'B'
  friend bool operator==(const Section&, const Section&) = default;
};

struct Chart {
  std::string name;
  Rhythm rhythm;
  std::optional<std::string> key;  // as written; none without a Key header
  std::int64_t tempo = 120;
  std::vector<Bar> bars;
  Chorus chorus;
  std::vector<Section> sections;
  // The text the chart was read from, which the bars' chord names point into;
  // copies of the chart share it.
  std::shared_ptr<const std::string> text;
};

}  // namespace sorvo
