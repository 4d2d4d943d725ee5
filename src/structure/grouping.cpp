#include "structure/grouping.h"

#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "chords/roman_chord.h"
#include "theory/utils.h"

namespace sorvo::structure {
namespace {

// Four-chord turnarounds of equal durations, tried in this order, each as
// its roman chords in the key that the first chord sets.
constexpr std::array<std::array<std::string_view, 4>, 8> turnaround_texts{{
    {"IMaj", "bIIIMaj", "bVIMaj", "bIIMaj"},
    {"IMaj", "bIIm7", "IIm7", "V7"},
    {"IMaj", "bIIdim", "IIm7", "V7"},
    {"IMaj", "#Idim", "IIm7", "#IIdim"},
    {"IIIm7", "bIIIm7", "IIm7", "bII7"},
    {"IIIm7", "bIIIm7", "IIm7", "V7"},
    {"IMaj", "bIIIm7", "IIm7", "bII7"},
    {"IMaj", "bIIIm7", "IIm7", "V7"},
}};

// Metric strength by position in a cycle of four 4-beat bars: 15 minus the
// position with its four bits reversed, so bar starts outrank mid-bar beats.
constexpr std::array<int, 16> beat_weights{15, 7, 11, 3, 13, 5, 9, 1,
                                           14, 6, 10, 2, 12, 4, 8, 0};

// A turnaround as its four roman chords, with each numeral also as the
// interval it lies above the key.
struct Pattern {
  std::vector<RomanChord> chords;
  std::vector<Interval> degrees;
};

const std::vector<Pattern>& turnaround_patterns() {
  static const std::vector<Pattern> patterns = [] {
    std::vector<Pattern> built;
    for (const auto& texts : turnaround_texts) {
      Pattern pattern{roman_chords({texts[0], texts[1], texts[2], texts[3]}), {}};
      for (const RomanChord& chord : pattern.chords) pattern.degrees.push_back(chord.root().to_interval());
      built.push_back(std::move(pattern));
    }
    return built;
  }();
  return patterns;
}

using Elements = std::span<const AnalysisElement>;

bool is_turnaround(const AnalysisElement& e) {
  return e.get_if<AnalysisElement::Turnaround>() != nullptr;
}

// The chord of an element known to be a plain chord.
const TimedChord& chord_of(const AnalysisElement& element) { return first_chord(element); }

bool has_kind(const TimedChord& chord, ChordKind kind) {
  return chord.simplified.kind() == kind;
}

// The interval from y's root up to x's root; fails for roots too far apart
// in spelling.
Interval interval_between(const TimedChord& x, const TimedChord& y) {
  return x.simplified.root().sub_note(y.simplified.root());
}

bool is_fifth_or_semitone(Interval i) {
  return i.equiv(Interval::minor_second()) || i.equiv(Interval::perfect_fifth());
}

// The window's chords have equal durations (checked once for all patterns).
bool matches_turnaround(Elements window, const Pattern& pattern) {
  // The kinds rule out almost every window, and cost nothing to compare.
  for (std::size_t i = 0; i < pattern.chords.size(); ++i) {
    if (chord_of(window[i]).simplified.kind() != pattern.chords[i].kind()) return false;
  }
  // The first chord sets the key.
  const auto key_root = chord_of(window[0]).simplified.root().try_sub_interval(pattern.degrees[0]);
  if (!key_root) return false;
  for (std::size_t i = 0; i < pattern.chords.size(); ++i) {
    const std::optional<RomanChord> reading = roman_reading(chord_of(window[i]).simplified, *key_root);
    if (!reading || !(*reading == pattern.chords[i])) return false;
  }
  return true;
}

bool are_equal_chords(Elements window) {
  for (const AnalysisElement& e : window) {
    if (!is_plain_chord(e) || chord_of(e).duration != chord_of(window[0]).duration) return false;
  }
  return true;
}

// The four elements at the front make a turnaround.
bool starts_with_turnaround(Elements elements) {
  constexpr std::size_t length = 4;
  if (elements.size() < length || !are_equal_chords(elements.first(length))) return false;
  for (const Pattern& pattern : turnaround_patterns()) {
    if (matches_turnaround(elements.first(length), pattern)) return true;
  }
  return false;
}

// x is a dominant seventh a semitone above y.
bool is_passing_pair(const AnalysisElement& x, const AnalysisElement& y) {
  if (!is_plain_chord(x) || !is_plain_chord(y)) return false;
  return interval_between(chord_of(x), chord_of(y)).equiv(Interval::minor_second()) &&
         has_kind(chord_of(x), ChordKind::DominantSeventh);
}

// How many elements at the front make the element that pairs with `head`
// (pairs(head, element) holds): 1 when the front one does, 2 when a passing
// chord is followed by one that does, 0 when neither.
using Pairing = bool (*)(const AnalysisElement&, const AnalysisElement&);
std::size_t matched_length(const AnalysisElement& head, Pairing pairs, Elements elements) {
  if (elements.empty()) return 0;
  if (pairs(head, elements[0])) return 1;
  if (elements.size() >= 2 && is_passing_pair(elements[0], elements[1]) && pairs(head, elements[1])) return 2;
  return 0;
}

// Moves the element that matched_length found (of length 1 or 2) off the
// front of rest.
AnalysisElement take_matched(std::span<AnalysisElement>& rest, std::size_t length) {
  AnalysisElement taken = length == 1 ? std::move(rest[0])
                                      : AnalysisElement::PassingChord{std::move(rest[0]), std::move(rest[1])};
  rest = rest.subspan(length);
  return taken;
}

// a is the II and b the V of a II-V, with the II on the stronger beat.
bool is_two_five(const AnalysisElement& a, const AnalysisElement& b) {
  if (is_turnaround(a) || is_turnaround(b)) return false;
  const TimedChord& two = chord_of(a);
  const TimedChord& five = chord_of(b);
  if (!is_fifth_or_semitone(interval_between(two, five))) return false;
  if (!has_kind(two, ChordKind::MinorSeventh) && !has_kind(two, ChordKind::HalfDiminished)) return false;
  if (!has_kind(five, ChordKind::DominantSeventh)) return false;
  return beat_weight(two.start) > beat_weight(five.start);
}

// The last chords of a and b are dominant sevenths, a's leading to b's.
bool is_dominant_pair(const AnalysisElement& a, const AnalysisElement& b) {
  if (is_turnaround(a) || is_turnaround(b)) return false;
  const TimedChord& la = last_chord(a);
  const TimedChord& lb = last_chord(b);
  return is_fifth_or_semitone(interval_between(la, lb)) && has_kind(la, ChordKind::DominantSeventh) &&
         has_kind(lb, ChordKind::DominantSeventh);
}

// a ends on a dominant seventh that falls a fifth onto a stronger beat where b starts.
bool resolves_to(const AnalysisElement& a, const AnalysisElement& b) {
  if (is_turnaround(a) || is_turnaround(b)) return false;
  const TimedChord& la = last_chord(a);
  const TimedChord& fb = first_chord(b);
  if (!interval_between(la, fb).equiv(Interval::perfect_fifth())) return false;
  if (beat_weight(la.start) >= beat_weight(fb.start)) return false;
  return has_kind(la, ChordKind::DominantSeventh);
}

}  // namespace

int beat_weight(const Rational& start) {
  return beat_weights[static_cast<std::size_t>(mod(start, 16).to_int())];
}

std::vector<AnalysisElement> group_turnarounds(std::vector<AnalysisElement> elements) {
  std::vector<AnalysisElement> grouped;
  grouped.reserve(elements.size());
  std::span<AnalysisElement> rest = elements;
  while (!rest.empty()) {
    const std::size_t length = starts_with_turnaround(rest) ? 4 : 1;
    if (length == 1) {
      grouped.push_back(std::move(rest.front()));
    } else {
      grouped.push_back(AnalysisElement::Turnaround{std::vector<AnalysisElement>(
          std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.begin() + length))});
    }
    rest = rest.subspan(length);
  }
  return grouped;
}

std::vector<AnalysisElement> group_two_fives(std::vector<AnalysisElement> elements) {
  std::vector<AnalysisElement> grouped;
  grouped.reserve(elements.size());
  std::span<AnalysisElement> rest = elements;
  while (!rest.empty()) {
    AnalysisElement head = std::move(rest.front());
    rest = rest.subspan(1);
    const std::size_t length = matched_length(head, is_two_five, rest);
    if (length == 0) {
      grouped.push_back(std::move(head));
    } else {
      grouped.push_back(AnalysisElement::TwoFive{std::move(head), take_matched(rest, length)});
    }
  }
  return grouped;
}

// The chain grows while each next element pairs with its newest member; an
// element that starts no chain is kept as it is.
std::vector<AnalysisElement> group_dominant_chains(std::vector<AnalysisElement> elements) {
  std::vector<AnalysisElement> grouped;
  grouped.reserve(elements.size());
  std::span<AnalysisElement> rest = elements;
  while (!rest.empty()) {
    AnalysisElement head = std::move(rest.front());
    rest = rest.subspan(1);
    std::size_t length = matched_length(head, is_dominant_pair, rest);
    if (length == 0) {
      grouped.push_back(std::move(head));
      continue;
    }
    std::vector<AnalysisElement> chain;
    chain.push_back(std::move(head));
    do {
      chain.push_back(take_matched(rest, length));
      length = matched_length(chain.back(), is_dominant_pair, rest);
    } while (length > 0);
    grouped.push_back(AnalysisElement::DominantChain{std::move(chain)});
  }
  return grouped;
}

std::vector<AnalysisElement> group_passing_chords(std::vector<AnalysisElement> elements) {
  std::vector<AnalysisElement> grouped;
  grouped.reserve(elements.size());
  std::span<AnalysisElement> rest = elements;
  while (!rest.empty()) {
    grouped.push_back(std::move(rest.front()));
    rest = rest.subspan(1);
    const AnalysisElement& head = grouped.back();
    const std::size_t length = matched_length(head, resolves_to, rest);
    if (length > 0) grouped.push_back(take_matched(rest, length));
  }
  return grouped;
}

std::vector<AnalysisElement> group_progressions(std::span<const ChordBeats> chords, ChordSymbolCache& symbols) {
  // One pass at a time, so that each pass's input is freed once it is done.
  std::vector<AnalysisElement> elements = merged_chords(chords, symbols);
  elements = group_turnarounds(std::move(elements));
  elements = group_two_fives(std::move(elements));
  elements = group_dominant_chains(std::move(elements));
  return group_passing_chords(std::move(elements));
}

}  // namespace sorvo::structure
