// Functional annotation: every chord gets a label in its region's key, and
// every dominant that resolves an arrow to the chord it resolves to.
#pragma once

#include <span>
#include <string>
#include <string_view>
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

using AnnotatedElement = Element<AnnotatedChord>;

struct AnnotatedSegment {
  std::string key;
  std::vector<AnnotatedElement> elements;
};

namespace annotate {

std::vector<AnnotatedSegment> annotate(const std::vector<segment::Segment>& segments);

// The key name without its minor "m": only the root decides the labels.
std::string keyroot(std::string_view key);

// The label and the arrow of one chord.
struct Reading {
  std::string label;
  Arrow arrow;
};

// "next" is the element that follows, or nullptr when there is none.

// Every element of one segment, each with the one after it as next.
std::vector<AnnotatedElement> anno(const Note& key_root, const std::vector<AnalysisElement>& elements);
AnnotatedElement tl_anno(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next);

// A Chord element in full ("?" when it has no reading), as the II of a
// two-five (diatonic label or ""), or silent ("" but its arrow kept).
AnnotatedElement tl_anno_chord(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next);
AnnotatedElement tl_anno_two(const Note& key_root, const AnalysisElement& element);
AnnotatedElement null_anno_chord(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next);

AnnotatedElement tl_anno_turnaround(const Note& key_root, const std::vector<AnalysisElement>& members, const AnalysisElement* next);
AnnotatedElement tl_anno_extdom(const Note& key_root, const std::vector<AnalysisElement>& members, const AnalysisElement* next);
AnnotatedElement tl_anno_twofive(const Note& key_root, const AnalysisElement& two, const AnalysisElement& five, const AnalysisElement* next);
AnnotatedElement null_anno_twofive(const Note& key_root, const AnalysisElement& two, const AnalysisElement& five, const AnalysisElement* next);
AnnotatedElement tl_anno_passthru(const Note& key_root, const AnalysisElement& passing, const AnalysisElement& target,
                        const AnalysisElement* next);
AnnotatedElement null_anno_passthru(const Note& key_root, const AnalysisElement& passing, const AnalysisElement& target,
                          const AnalysisElement* next);

// The members of a dominant chain: its head in parentheses (throws Failure
// "No annotation for chord" when the head has no dominant reading), the
// inner members silent, the last one as at top level.
AnnotatedElement null_anno(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next);
AnnotatedElement anno_extdom_first(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next);
AnnotatedElement anno_extdom_last(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next);
// The members after the head; next is the chain's next.
std::vector<AnnotatedElement> anno_extdom_tl(const Note& key_root, const AnalysisElement* next,
                                   std::span<const AnalysisElement> members);

// The reading of any chord; throws Failure "No annotation for chord" for a
// dominant seventh with neither a resolution nor a roman label. The start
// time is not used.
Reading anno_chord(const Note& key_root, const Rational& t, const SimplifiedChord& chord,
                   const AnalysisElement* next);
// The reading of a dominant seventh towards next. Throws Failure
// "Not dom chord" or "Doesn't resolve".
Reading anno_dom(const Note& key_root, const SimplifiedChord& chord, const AnalysisElement* next);
Reading dom_annotation(const Note& key_root, const SimplifiedChord& dominant,
                       const Rational& target_t, const SimplifiedChord& target);

// Roman label ("IIm7"); diatonic label, throwing Failure "Chord isn't
// diatonic"; bare dominant label ("II7"), throwing Failure "Not dom chord".
std::string anno_non_dom(const Note& key_root, const SimplifiedChord& chord);
std::string anno_dia(const Note& key_root, const SimplifiedChord& chord);
std::string anno_dr_dom(const Note& key_root, const SimplifiedChord& chord);

}  // namespace annotate
}  // namespace sorvo
