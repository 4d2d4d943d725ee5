// Functional annotation: every chord gets a label in its region's key, and
// every dominant that resolves an arrow to the chord it resolves to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <sorvo/reading.h>

#include "chords/chord.h"
#include "keys/key_region.h"
#include "structure/element.h"
#include "theory/rational.h"

namespace sorvo {

// While the chart is labelled, arrows name their targets by start time; the
// analysed chart names them by index once the targets are laid out.
namespace timed_arrow {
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
}  // namespace timed_arrow

using TimedArrow =
    std::variant<timed_arrow::NoArrow, timed_arrow::Resolve, timed_arrow::SubResolve, timed_arrow::PassResolve>;

struct AnnotatedChord {
  Rational start;
  Rational duration;
  Chord chord;  // the symbol as parsed from the chart, bass included
  Reading reading;
  TimedArrow arrow;
  std::uint32_t written = 0;  // the first of the chart's chords it stands for
};

using AnnotatedElement = Element<AnnotatedChord>;
using Labelled = element::Tree<AnnotatedChord>;

namespace annotation {

// Labels every chord of every region in the region's key; nothing looks
// across a region's end. Throws Failure "No annotation for chord" for a chain
// of dominants whose first chord has no dominant reading. Each labelled
// element is handed to take as soon as it is made, with the index of its
// region (from 0) and the region's key, in time order; each region's
// elements are let go as soon as they are labelled, so that a long chart is
// not held twice over.
using LabelledElementSink = std::function<void(std::size_t region, const Key& key, AnnotatedElement element)>;
void annotate(std::vector<KeyRegion> regions, const LabelledElementSink& take);

// The reading and the arrow of one chord.
struct Annotation {
  Reading reading;
  TimedArrow arrow;
};

// A chord that a dominant may resolve to, and the passing chord it is
// reached through (nullptr when reached directly).
struct ResolutionTarget {
  const TimedChord* chord;
  const TimedChord* passing = nullptr;
};

// What follows a chord, as the chords that a dominant before it may resolve
// to, tried in order: a II-V offers its II, then its V. It points into the
// element it was made from.
struct Onward {
  ResolutionTarget first;
  std::optional<ResolutionTarget> second;
};
Onward onward(const AnalysisElement& next);

// "next" is what follows the chord, or none at the end of its region.

// The reading of any chord: its roman chord ("IIm7"), or for a dominant
// seventh its resolution towards next ("V7/II" with an arrow), else the
// dominant that does not resolve ("(II7)"). None when the chord has no roman
// reading in the key.
std::optional<Annotation> chord_reading(const Note& key_root, const SimplifiedChord& chord,
                                     const std::optional<Onward>& next);
// The reading of a dominant seventh resolving to next (its plain roman chord
// at the end of a region). None for another kind, or when it does not
// resolve a fifth or a semitone down to any chord next offers.
std::optional<Annotation> dominant_reading(const Note& key_root, const SimplifiedChord& chord,
                                        const std::optional<Onward>& next);
// The roman chord of a chord that belongs to the key's scale, else none.
std::optional<reading::OnDegree> diatonic_reading(const Note& key_root, const SimplifiedChord& chord);

}  // namespace annotation
}  // namespace sorvo
