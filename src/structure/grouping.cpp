#include "structure/grouping.h"

#include <array>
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

// The element's chord when it is a plain chord, else nullptr.
const TimedChord* chord_in(const AnalysisElement& element) { return element.get_if<TimedChord>(); }

bool is_turnaround(const AnalysisElement& element) { return element.get_if<Timed::Turnaround>() != nullptr; }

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

// The chords have equal durations (checked once for all patterns).
bool matches_turnaround(const std::array<const TimedChord*, 4>& chords, const Pattern& pattern) {
  // The kinds rule out almost every window, and cost nothing to compare.
  for (std::size_t i = 0; i < chords.size(); ++i) {
    if (chords[i]->simplified.kind() != pattern.chords[i].kind()) return false;
  }
  // The first chord sets the key.
  const auto key_root = chords[0]->simplified.root().try_sub_interval(pattern.degrees[0]);
  if (!key_root) return false;
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const std::optional<RomanChord> reading = roman_reading(chords[i]->simplified, *key_root);
    if (!reading || !(*reading == pattern.chords[i])) return false;
  }
  return true;
}

// The four elements at the front are plain chords of equal duration that make
// a turnaround.
std::optional<Timed::Turnaround> turnaround_at(Elements elements) {
  std::array<const TimedChord*, 4> chords{};
  if (elements.size() < chords.size()) return std::nullopt;
  for (std::size_t i = 0; i < chords.size(); ++i) {
    chords[i] = chord_in(elements[i]);
    if (chords[i] == nullptr || chords[i]->duration != chords[0]->duration) return std::nullopt;
  }
  for (const Pattern& pattern : turnaround_patterns()) {
    if (matches_turnaround(chords, pattern)) return Timed::Turnaround{{*chords[0], *chords[1], *chords[2], *chords[3]}};
  }
  return std::nullopt;
}

// x is a dominant seventh a semitone above y, both plain chords.
bool is_passing_pair(const AnalysisElement& x, const AnalysisElement& y) {
  const TimedChord* passing = chord_in(x);
  const TimedChord* target = chord_in(y);
  if (passing == nullptr || target == nullptr) return false;
  return interval_between(*passing, *target).equiv(Interval::minor_second()) &&
         has_kind(*passing, ChordKind::DominantSeventh);
}

// The pair of two elements that is_passing_pair accepts.
Timed::PassingChord passing_pair(const AnalysisElement& passing, const AnalysisElement& target) {
  return Timed::PassingChord{*chord_in(passing), *chord_in(target)};
}

// How many elements at the front make the element that pairs with a head
// (pairs(element) holds): 1 when the front one does, 2 when a passing chord
// is followed by one that does, 0 when neither.
template <typename Pairs>
std::size_t matched_length(Pairs pairs, Elements elements) {
  if (elements.empty()) return 0;
  if (pairs(elements[0])) return 1;
  if (elements.size() >= 2 && is_passing_pair(elements[0], elements[1]) && pairs(elements[1])) return 2;
  return 0;
}

// two is the II and the plain chord b the V of a II-V, with the II on the
// stronger beat.
bool is_two_five(const TimedChord& two, const AnalysisElement& b) {
  const TimedChord* five = chord_in(b);
  if (five == nullptr) return false;
  if (!is_fifth_or_semitone(interval_between(two, *five))) return false;
  if (!has_kind(two, ChordKind::MinorSeventh) && !has_kind(two, ChordKind::HalfDiminished)) return false;
  if (!has_kind(*five, ChordKind::DominantSeventh)) return false;
  return beat_weight(two.start) > beat_weight(five->start);
}

// The dominant seventh `last` leads a fifth or a semitone down to the
// dominant seventh that ends b, which can be a chain's next member.
bool leads_to_dominant(const TimedChord& last, const AnalysisElement& b) {
  if (!b.fits_in<Timed::ChainLink>()) return false;
  const TimedChord& next = last_chord(b);
  return is_fifth_or_semitone(interval_between(last, next)) && has_kind(last, ChordKind::DominantSeventh) &&
         has_kind(next, ChordKind::DominantSeventh);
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
    if (std::optional<Timed::Turnaround> turnaround = turnaround_at(rest)) {
      grouped.push_back(std::move(*turnaround));
      rest = rest.subspan(turnaround->chords.size());
    } else {
      grouped.push_back(std::move(rest.front()));
      rest = rest.subspan(1);
    }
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
    const TimedChord* two = chord_in(head);
    const std::size_t length =
        two == nullptr ? 0 : matched_length([&](const AnalysisElement& b) { return is_two_five(*two, b); }, rest);
    if (length == 0) {
      grouped.push_back(std::move(head));
      continue;
    }
    Timed::Five five = length == 1 ? Timed::Five(*chord_in(rest[0])) : passing_pair(rest[0], rest[1]);
    grouped.push_back(Timed::TwoFive{*two, std::move(five)});
    rest = rest.subspan(length);
  }
  return grouped;
}

// A chain starts at a plain dominant or a II-V, and grows while the element
// after its newest member leads on from it; an element that starts no chain
// is kept as it is.
std::vector<AnalysisElement> group_dominant_chains(std::vector<AnalysisElement> elements) {
  std::vector<AnalysisElement> grouped;
  grouped.reserve(elements.size());
  std::span<AnalysisElement> rest = elements;
  const auto next_link_length = [&](const TimedChord& last) {
    return matched_length([&](const AnalysisElement& b) { return leads_to_dominant(last, b); }, rest);
  };
  while (!rest.empty()) {
    AnalysisElement element = std::move(rest.front());
    rest = rest.subspan(1);
    std::size_t length = element.fits_in<Timed::ChainHead>() ? next_link_length(last_chord(element)) : 0;
    if (length == 0) {
      grouped.push_back(std::move(element));
      continue;
    }
    Timed::DominantChain chain{*element.held_in<Timed::ChainHead>(), {}};
    do {
      chain.links.push_back(length == 1 ? *rest[0].held_in<Timed::ChainLink>() : passing_pair(rest[0], rest[1]));
      rest = rest.subspan(length);
      length = next_link_length(last_chord(chain.links.back()));
    } while (length > 0);
    grouped.push_back(std::move(chain));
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
    const std::size_t length = matched_length([&](const AnalysisElement& b) { return resolves_to(head, b); }, rest);
    if (length == 2) grouped.push_back(passing_pair(rest[0], rest[1]));
    if (length == 1) grouped.push_back(std::move(rest[0]));
    rest = rest.subspan(length);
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
