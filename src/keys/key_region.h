// A key region: a stretch of the chart's elements read in one key.
#pragma once

#include <vector>

#include "structure/chord_sequence.h"
#include "theory/key.h"

namespace sorvo {

struct KeyRegion {
  Key key;
  std::vector<AnalysisElement> elements;
};

}  // namespace sorvo
