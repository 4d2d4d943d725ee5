// The sections of a tune as a player meets them: bar by bar, in the order
// the bars are played, so that they follow the bars through repeats,
// endings, jumps and codas. <sorvo/import.h> declares sections_text, which
// writes them as the metadata table lists them.
#pragma once

#include <vector>

#include <sorvo/chart.h>
#include <sorvo/import.h>

#include "import/tune.h"

namespace sorvo::import {

class PlayedSections {
 public:
  // A written bar as it is played. A section starts again at a bar that
  // carries the mark (an A played twice is two sections) and wherever the
  // label changes. A bar left out of the tune (kept false) counts in no
  // section, but the start it marks passes to the next bar kept.
  void play(const BarSection& section, bool kept);

  // The sections played; none when no bar carries a label. Bars before the
  // first mark make a first section with an empty label.
  std::vector<Section> sections() const;

 private:
  std::vector<Section> sections_;
  bool start_ = false;  // a mark waits for the next bar kept
};

}  // namespace sorvo::import
