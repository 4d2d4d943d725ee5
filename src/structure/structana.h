// The analysis element and the structural pass: the chart's chords become a
// timed sequence, equal neighbours merge, and four grouping passes replace
// turnarounds, II-V pairs, dominant chains and passing chords by groups.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "chords/roman_chord.h"
#include "chords/simplified_chord.h"
#include "theory/interval.h"
#include "theory/rational.h"
#include "theory/utils.h"

namespace sorvo {

// A tree of chords grouped into progression patterns. The leaf type L is the
// per-chord record: TimedChord here, and the annotated chord after labelling,
// which mirrors this tree case for case. Elements are immutable handles;
// copies share their members.
template <typename L>
class Element;

namespace element {
template <typename L>
struct Chord {
  L c;
};
template <typename L>
struct Turnaround {
  std::vector<Element<L>> members;  // four chords of equal duration
};
template <typename L>
struct TwoFive {
  Element<L> two;   // a Chord
  Element<L> five;  // a Chord or a PassingChord
};
template <typename L>
struct DominantChain {
  std::vector<Element<L>> members;  // two or more, in time order
};
template <typename L>
struct PassingChord {
  Element<L> passing;  // a dominant seventh a semitone above the target
  Element<L> target;
};
}  // namespace element

template <typename L>
class Element {
 public:
  using Chord = element::Chord<L>;
  using Turnaround = element::Turnaround<L>;
  using TwoFive = element::TwoFive<L>;
  using DominantChain = element::DominantChain<L>;
  using PassingChord = element::PassingChord<L>;
  using Case = std::variant<Chord, Turnaround, TwoFive, DominantChain, PassingChord>;

  // Any one of the five cases makes an element.
  template <typename C>
    requires(std::same_as<C, Chord> || std::same_as<C, Turnaround> || std::same_as<C, TwoFive> ||
             std::same_as<C, DominantChain> || std::same_as<C, PassingChord>)
  Element(C c) : node_(std::make_shared<const Case>(std::move(c))) {}  // NOLINT

  const Case& node() const { return *node_; }
  template <typename C>
  const C* get_if() const {
    return std::get_if<C>(node_.get());
  }

 private:
  std::shared_ptr<const Case> node_;
};

struct TimedChord {
  Rational t;    // start, in beats from the first chord
  Rational d;    // duration in beats
  SimplifiedChord c;  // the chord, with the parsed symbol as its original
};

using AnalysisElement = Element<TimedChord>;

// One chord of the chart with its number of beats.
using ChordBeats = std::pair<std::string, std::int64_t>;

namespace structana {

// The whole structural analysis of a chart's chords.
std::vector<AnalysisElement> structana(const std::vector<ChordBeats>& chords);

std::vector<TimedChord> makeseq(const std::vector<ChordBeats>& chords);
std::vector<AnalysisElement> mergesame(const std::vector<TimedChord>& chords);

std::vector<AnalysisElement> groupturnaround(const std::vector<AnalysisElement>& elements);
std::vector<AnalysisElement> grouptwofive(const std::vector<AnalysisElement>& elements);
std::vector<AnalysisElement> groupextdom(const std::vector<AnalysisElement>& elements);
std::vector<AnalysisElement> grouppassthru(const std::vector<AnalysisElement>& elements);

// Accessors of a Chord element; they throw Failure for any other case.
const Rational& ae_t(const AnalysisElement& e);
const Rational& ae_d(const AnalysisElement& e);
const SimplifiedChord& ae_c(const AnalysisElement& e);

// The Chord element that sounds last in / starts the element (a PassingChord
// starts with its passing chord). An empty group throws Failure "No last
// element on empty list" / "No first element on empty list".
const AnalysisElement& lastchord(const AnalysisElement& e);
const AnalysisElement& firstchord(const AnalysisElement& e);
// The interval from y's root up to x's root (both Chord elements).
Interval interval_between(const AnalysisElement& x, const AnalysisElement& y);

// The last member; throws Failure "No last element on empty list".
const AnalysisElement& list_last(std::span<const AnalysisElement> elements);
// The first n members (none for n <= 0) and the rest; throws Failure
// "Not enough elements on the list for split_at" when there are fewer.
std::pair<std::span<const AnalysisElement>, std::span<const AnalysisElement>> split_at(std::ptrdiff_t n,
                                                             std::span<const AnalysisElement> elements);

// The roman chord of a chord in the key with the given root.
RomanChord romanize(const SimplifiedChord& chord, const Note& key_root);
// The metric strength of a whole start time, 0 (weakest) to 15.
int beat_weight(const Rational& t);

// The reference intervals "b2" and "5".
const Interval& b2_interval();
const Interval& fifth_interval();

}  // namespace structana
}  // namespace sorvo
