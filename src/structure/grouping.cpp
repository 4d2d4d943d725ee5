#include "structure/grouping.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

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

using Pattern = std::vector<RomanChord>;

const std::vector<Pattern>& turnaround_patterns() {
  static const std::vector<Pattern> patterns = [] {
    std::vector<Pattern> built;
    for (const auto& texts : turnaround_texts) {
      built.push_back(roman_chords({texts[0], texts[1], texts[2], texts[3]}));
    }
    return built;
  }();
  return patterns;
}

using Elements = std::span<const AnalysisElement>;

// What a lookahead found at the front of a sequence, and what follows it.
struct Parsed {
  std::optional<AnalysisElement> found;
  Elements rest;
};

bool is_plain_chord(const AnalysisElement& e) { return e.get_if<AnalysisElement::Chord>() != nullptr; }
bool is_turnaround(const AnalysisElement& e) {
  return e.get_if<AnalysisElement::Turnaround>() != nullptr;
}

// The chord of an element known to be a plain chord.
const TimedChord& chord_of(const AnalysisElement& element) { return first_chord(element); }

bool has_kind(const TimedChord& chord, std::string_view kind) {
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
  const TimedChord& first = chord_of(window[0]);
  // The first chord sets the key, so only its kind can fail to match.
  if (first.simplified.kind() != pattern[0].kind()) return false;
  const auto key_root = first.simplified.root().try_sub_interval(pattern[0].root().to_interval());
  if (!key_root) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::optional<RomanChord> reading = roman_reading(chord_of(window[i]).simplified, *key_root);
    if (!reading || !(*reading == pattern[i])) return false;
  }
  return true;
}

bool are_equal_chords(Elements window) {
  for (const AnalysisElement& e : window) {
    if (!is_plain_chord(e) || chord_of(e).duration != chord_of(window[0]).duration) return false;
  }
  return true;
}

Parsed parse_turnaround(Elements elements) {
  if (elements.size() < 4 || !are_equal_chords(elements.first(4))) return {std::nullopt, elements};
  for (const Pattern& pattern : turnaround_patterns()) {
    const Elements window = elements.first(pattern.size());
    if (matches_turnaround(window, pattern)) {
      return {AnalysisElement::Turnaround{std::vector<AnalysisElement>(window.begin(), window.end())},
              elements.subspan(pattern.size())};
    }
  }
  return {std::nullopt, elements};
}

// x is a dominant seventh a semitone above y.
bool is_passing_pair(const AnalysisElement& x, const AnalysisElement& y) {
  if (!is_plain_chord(x) || !is_plain_chord(y)) return false;
  return interval_between(chord_of(x), chord_of(y)).equiv(Interval::minor_second()) &&
         has_kind(chord_of(x), "7");
}

// The element at the front that passes the test, else a passing chord
// followed by one that does.
template <typename Test>
Parsed parse_with_passing_chord(const Test& test, Elements elements) {
  if (elements.empty()) return {std::nullopt, elements};
  if (test(elements[0])) return {elements[0], elements.subspan(1)};
  if (elements.size() >= 2 && is_passing_pair(elements[0], elements[1]) && test(elements[1])) {
    return {AnalysisElement::PassingChord{elements[0], elements[1]}, elements.subspan(2)};
  }
  return {std::nullopt, elements};
}

// a is the II and b the V of a II-V, with the II on the stronger beat.
bool is_two_five(const AnalysisElement& a, const AnalysisElement& b) {
  if (is_turnaround(a) || is_turnaround(b)) return false;
  const TimedChord& two = chord_of(a);
  const TimedChord& five = chord_of(b);
  if (!is_fifth_or_semitone(interval_between(two, five))) return false;
  if (!has_kind(two, "m7") && !has_kind(two, "m7b5")) return false;
  if (!has_kind(five, "7")) return false;
  return beat_weight(two.start) > beat_weight(five.start);
}

// The last chords of a and b are dominant sevenths, a's leading to b's.
bool is_dominant_pair(const AnalysisElement& a, const AnalysisElement& b) {
  if (is_turnaround(a) || is_turnaround(b)) return false;
  const TimedChord& la = last_chord(a);
  const TimedChord& lb = last_chord(b);
  return is_fifth_or_semitone(interval_between(la, lb)) && has_kind(la, "7") && has_kind(lb, "7");
}

// a ends on a dominant seventh that falls a fifth onto a stronger beat where b starts.
bool resolves_to(const AnalysisElement& a, const AnalysisElement& b) {
  if (is_turnaround(a) || is_turnaround(b)) return false;
  const TimedChord& la = last_chord(a);
  const TimedChord& fb = first_chord(b);
  if (!interval_between(la, fb).equiv(Interval::perfect_fifth())) return false;
  if (beat_weight(la.start) >= beat_weight(fb.start)) return false;
  return has_kind(la, "7");
}

}  // namespace

int beat_weight(const Rational& start) {
  return beat_weights[static_cast<std::size_t>(mod(start, 16).to_int())];
}

std::vector<AnalysisElement> group_turnarounds(const std::vector<AnalysisElement>& elements) {
  std::vector<AnalysisElement> grouped;
  Elements rest = elements;
  while (!rest.empty()) {
    Parsed parsed = parse_turnaround(rest);
    if (parsed.found) {
      grouped.push_back(std::move(*parsed.found));
      rest = parsed.rest;
    } else {
      grouped.push_back(rest.front());
      rest = rest.subspan(1);
    }
  }
  return grouped;
}

std::vector<AnalysisElement> group_two_fives(const std::vector<AnalysisElement>& elements) {
  std::vector<AnalysisElement> grouped;
  Elements rest = elements;
  while (!rest.empty()) {
    const AnalysisElement& head = rest.front();
    Parsed parsed = parse_with_passing_chord(
        [&](const AnalysisElement& b) { return is_two_five(head, b); }, rest.subspan(1));
    if (parsed.found) {
      grouped.push_back(AnalysisElement::TwoFive{head, std::move(*parsed.found)});
    } else {
      grouped.push_back(head);
    }
    rest = parsed.rest;
  }
  return grouped;
}

// The chain grows while each next element pairs with its newest member.
std::vector<AnalysisElement> group_dominant_chains(const std::vector<AnalysisElement>& elements) {
  std::vector<AnalysisElement> grouped;
  if (elements.empty()) return grouped;
  auto close = [&](std::vector<AnalysisElement>&& chain) {
    if (chain.size() == 1) {
      grouped.push_back(std::move(chain.front()));
    } else {
      grouped.push_back(AnalysisElement::DominantChain{std::move(chain)});
    }
  };
  std::vector<AnalysisElement> chain{elements.front()};
  Elements rest = Elements(elements).subspan(1);
  while (!rest.empty()) {
    const AnalysisElement& newest = chain.back();
    Parsed parsed = parse_with_passing_chord(
        [&](const AnalysisElement& b) { return is_dominant_pair(newest, b); }, rest);
    if (parsed.found) {
      chain.push_back(std::move(*parsed.found));
      rest = parsed.rest;
    } else {
      close(std::move(chain));
      chain = {rest.front()};
      rest = rest.subspan(1);
    }
  }
  close(std::move(chain));
  return grouped;
}

std::vector<AnalysisElement> group_passing_chords(const std::vector<AnalysisElement>& elements) {
  std::vector<AnalysisElement> grouped;
  Elements rest = elements;
  while (!rest.empty()) {
    const AnalysisElement& head = rest.front();
    grouped.push_back(head);
    Parsed parsed = parse_with_passing_chord(
        [&](const AnalysisElement& b) { return resolves_to(head, b); }, rest.subspan(1));
    if (parsed.found) grouped.push_back(std::move(*parsed.found));
    rest = parsed.rest;
  }
  return grouped;
}

std::vector<AnalysisElement> group_progressions(const std::vector<ChordBeats>& chords) {
  const std::vector<AnalysisElement> merged = merge_repeated_chords(timed_chords(chords));
  return group_passing_chords(group_dominant_chains(group_two_fives(group_turnarounds(merged))));
}

}  // namespace sorvo::structure
