// Charts made from iReal music text, for tests that compare whole chord lines.
#pragma once

#include <string>

#include "import/chart_writer.h"
#include "import/ireal/chart.h"

namespace sorvo::import::testing {

// The chord lines (and any Meter lines among them) of the chart written for
// the music, which is given in plain form.
inline std::string chord_lines(const std::string& music) {
  IrealSong song{"Test", "", "", "C", music, std::nullopt};
  std::string text = chart_text(write_chart(ireal_tune(song)));
  return text.substr(text.find("\n\n") + 2);
}

}  // namespace sorvo::import::testing
