// Functional annotation: every chord gets a label in its region's key, and
// every dominant that resolves an arrow to the chord it resolves to.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "chords/chord.h"
#include "keys/segment.h"
#include "structure/structana.h"
#include "theory/rational.h"

namespace sorvo {

// Arrows name their targets by start time.
namespace arrow {
struct NoArrow {
  friend bool operator==(NoArrow, NoArrow) = default;
};
struct Resolve {  // resolving a fifth down
  Rational target;
  friend bool operator==(Resolve, Resolve) = default;
};
struct SubResolve {  // resolving a semitone down
  Rational target;
  friend bool operator==(SubResolve, SubResolve) = default;
};
struct PassResolve {  // resolving through a passing chord
  Rational passing;
  Rational target;
  friend bool operator==(PassResolve, PassResolve) = default;
};
}  // namespace arrow

using Arrow = std::variant<arrow::NoArrow, arrow::Resolve, arrow::SubResolve, arrow::PassResolve>;

struct AnnotatedChord {
  Rational t;
  Rational d;
  Chord chord;  // the symbol as parsed from the chart, bass included
  std::string label;
  Arrow arrow;
};

using AnnoAe = Element<AnnotatedChord>;

struct AnnotatedSegment {
  std::string key;
  std::vector<AnnoAe> elements;
};

namespace annotate {

std::vector<AnnotatedSegment> annotate(const std::vector<segment::Segment>& segments);

}  // namespace annotate
}  // namespace sorvo
