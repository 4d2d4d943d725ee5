/*
 * Turns a chart's list of (symbol, beats) pairs into a tree of grouped chords. makeseq gives each
 * chord a start time, and mergesame joins equal neighbours into plain Chord elements. Four passes
 * then run in a fixed order: turnarounds, II-V pairs, dominant chains and dominant resolutions
 * through a passing chord. Each pass walks its input with a span of what is left and asks a
 * lookahead (a Parsed result) what sits at the front; it then either emits one group and skips
 * what that group took, or copies one element on. Later passes see the earlier passes' groups and
 * reach into them through firstchord and lastchord, and since the chord accessors throw Failure on
 * any other case, each test checks the case before reading a chord.
 */
#include "structure/structana.h"

#include <array>
#include <optional>
#include <string_view>

#include "chords/chord.h"
#include "theory/roman.h"

namespace sorvo::structana {
namespace {

// Four-chord turnarounds, tried in this order: each entry is a roman chord
// and its duration relative to the first chord's.
struct PatternText {
  std::string_view chord;
  std::int64_t duration;
};
// All eight rows give every chord duration 1, so a match needs four chords of the same length;
// when two rows fit the same chords, the earlier row wins.
constexpr std::array<std::array<PatternText, 4>, 8> turnaround_texts{{
    {{{"IMaj", 1}, {"bIIIMaj", 1}, {"bVIMaj", 1}, {"bIIMaj", 1}}},
    {{{"IMaj", 1}, {"bIIm7", 1}, {"IIm7", 1}, {"V7", 1}}},
    {{{"IMaj", 1}, {"bIIdim", 1}, {"IIm7", 1}, {"V7", 1}}},
    {{{"IMaj", 1}, {"#Idim", 1}, {"IIm7", 1}, {"#IIdim", 1}}},
    {{{"IIIm7", 1}, {"bIIIm7", 1}, {"IIm7", 1}, {"bII7", 1}}},
    {{{"IIIm7", 1}, {"bIIIm7", 1}, {"IIm7", 1}, {"V7", 1}}},
    {{{"IMaj", 1}, {"bIIIm7", 1}, {"IIm7", 1}, {"bII7", 1}}},
    {{{"IMaj", 1}, {"bIIIm7", 1}, {"IIm7", 1}, {"V7", 1}}},
}};

// Metric strength by position in a cycle of four 4-beat bars: 15 minus the
// position with its four bits reversed, so bar starts outrank mid-bar beats.
constexpr std::array<int, 16> beat_weights{15, 7, 11, 3, 13, 5, 9, 1,
                                           14, 6, 10, 2, 12, 4, 8, 0};

struct PatternEntry {
  RomanChord chord;
  Rational duration;
};
using Pattern = std::vector<PatternEntry>;

// Built on first use from the text table, with each roman string parsed once and kept for the rest
// of the run.
const std::vector<Pattern>& turnaround_patterns() {
  static const std::vector<Pattern> patterns = [] {
    std::vector<Pattern> built;
    for (const auto& texts : turnaround_texts) {
      Pattern& pattern = built.emplace_back();
      for (const PatternText& entry : texts) {
        pattern.push_back({RomanChord::of_string(entry.chord), Rational(entry.duration)});
      }
    }
    return built;
  }();
  return patterns;
}

using Seq = std::span<const AnalysisElement>;

// What a lookahead found at the front of a sequence, and what follows it.
struct Parsed {
  // Empty when nothing matched, and then rest is the input unchanged; the passes rely on this to
  // step past one element.
  std::optional<AnalysisElement> found;
  Seq rest;
};

bool is_turnaround(const AnalysisElement& e) { return e.get_if<AnalysisElement::Turnaround>() != nullptr; }
// Reads the kind through ae_c, so it throws Failure unless chord is a plain Chord.
bool has_kind(const AnalysisElement& chord, std::string_view kind) { return ae_c(chord).kind() == kind; }

bool is_fifth_or_b2(Interval i) { return i.equiv(b2_interval()) || i.equiv(fifth_interval()); }

bool matchturnaround(Seq window, const Pattern& pattern) {
  const SimplifiedChord& first = ae_c(window[0]);
  // The key root is the first chord's root taken down by the row's first degree: an Em7 against a
  // row starting IIIm7 gives a key root of C, and every chord in the window is then read as a
  // degree of C.
  const Note key_root = first.root().sub_interval(pattern[0].chord.root().to_interval());
  // The length of one pattern unit: a first chord of 4 beats makes every later chord need 4 beats,
  // so 4,4,4,4 fits and 4,4,2,2 does not.
  const Rational unit = ae_d(window[0]) / pattern[0].duration;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (!(romanize(ae_c(window[i]), key_root) == pattern[i].chord)) return false;
    if (ae_d(window[i]) != pattern[i].duration * unit) return false;
  }
  return true;
}

// A failure while trying one pattern (too few elements, a "??" kind, an
// unspellable interval) only means that this pattern does not match.
Parsed parseturnaround(Seq seq) {
  for (const Pattern& pattern : turnaround_patterns()) {
    try {
      const auto [window, rest] = split_at(static_cast<std::ptrdiff_t>(pattern.size()), seq);
      if (matchturnaround(window, pattern)) {
        return {AnalysisElement::Turnaround{std::vector<AnalysisElement>(window.begin(), window.end())}, rest};
      }
    } catch (const Error&) {
    }
  }
  return {std::nullopt, seq};
}

// x is a dominant seventh a semitone above y.
bool arepassthru(const AnalysisElement& x, const AnalysisElement& y) {
  // interval_between and has_kind read ae_c, which would throw on a group, so both elements must
  // be plain chords.
  if (!x.get_if<AnalysisElement::Chord>() || !y.get_if<AnalysisElement::Chord>()) return false;
  return interval_between(x, y).equiv(b2_interval()) && has_kind(x, "7");
}

// The element at the front that passes the test, else a passing chord
// followed by one that does.
template <typename Test>
Parsed parsewithpassthru(const Test& test, Seq seq) {
  if (seq.empty()) return {std::nullopt, seq};
  if (test(seq[0])) return {seq[0], seq.subspan(1)};
  // The passing chord and the target are wrapped together and both consumed, but only the target
  // is given to the test.
  if (seq.size() >= 2 && arepassthru(seq[0], seq[1]) && test(seq[1])) {
    return {AnalysisElement::PassingChord{seq[0], seq[1]}, seq.subspan(2)};
  }
  return {std::nullopt, seq};
}

// a is the II and b the V of a II-V, with the II on the stronger beat.
bool aretwofive(const AnalysisElement& a, const AnalysisElement& b) {
  // Checked first because interval_between and has_kind read a chord and would throw on a
  // Turnaround.
  if (is_turnaround(a) || is_turnaround(b)) return false;
  // interval_between(a, b) measures from b up to a, so Dm7 before G7 gives a fifth and Dm7 before
  // Db7 gives a semitone.
  if (!is_fifth_or_b2(interval_between(a, b))) return false;
  if (!has_kind(a, "m7") && !has_kind(a, "m7b5")) return false;
  if (!has_kind(b, "7")) return false;
  // The II must be strictly stronger: a II on beat 0 (weight 15) before a V on beat 4 (weight 13)
  // pairs, but a II on beat 2 (weight 11) does not.
  return beat_weight(ae_t(a)) > beat_weight(ae_t(b));
}

// The last chords of a and b are dominant sevenths, a's leading to b's.
bool aredompair(const AnalysisElement& a, const AnalysisElement& b) {
  if (is_turnaround(a) || is_turnaround(b)) return false;
  // A group counts by its last chord, so a II-V whose five is a dominant seventh can take part in
  // a chain.
  const AnalysisElement& la = lastchord(a);
  const AnalysisElement& lb = lastchord(b);
  return is_fifth_or_b2(interval_between(la, lb)) && has_kind(la, "7") && has_kind(lb, "7");
}

// a ends on a dominant seventh that falls a fifth onto a stronger beat where b starts.
bool domresolves(const AnalysisElement& a, const AnalysisElement& b) {
  if (is_turnaround(a) || is_turnaround(b)) return false;
  const AnalysisElement& la = lastchord(a);
  const AnalysisElement& fb = firstchord(b);
  if (!interval_between(la, fb).equiv(fifth_interval())) return false;
  // The dominant must sit on a weaker beat than where b starts: G7 at beat 4 (weight 13) resolving
  // to C at beat 8 (weight 14) passes.
  if (beat_weight(ae_t(la)) >= beat_weight(ae_t(fb))) return false;
  return has_kind(la, "7");
}

}  // namespace

const Interval& b2_interval() {
  // Parsed once on the first call and shared by every later comparison.
  static const Interval interval = Interval::of_string("b2");
  return interval;
}

const Interval& fifth_interval() {
  static const Interval interval = Interval::of_string("5");
  return interval;
}

const Rational& ae_t(const AnalysisElement& e) {
  // Only a plain Chord has a single start time; any group throws Failure, as it does in the two
  // accessors below.
  if (const auto* chord = e.get_if<AnalysisElement::Chord>()) return chord->c.t;
  throw Failure("Can't get timestamp for complex ae");
}

const Rational& ae_d(const AnalysisElement& e) {
  if (const auto* chord = e.get_if<AnalysisElement::Chord>()) return chord->c.d;
  throw Failure("Can't get duration for complex ae");
}

const SimplifiedChord& ae_c(const AnalysisElement& e) {
  if (const auto* chord = e.get_if<AnalysisElement::Chord>()) return chord->c.c;
  throw Failure("Can't get chord for complex ae");
}

const AnalysisElement& list_last(std::span<const AnalysisElement> elements) {
  if (elements.empty()) throw Failure("No last element on empty list");
  return elements.back();
}

std::pair<std::span<const AnalysisElement>, std::span<const AnalysisElement>> split_at(std::ptrdiff_t n,
                                                             std::span<const AnalysisElement> elements) {
  // A negative n is treated as zero, which gives an empty first part.
  const std::size_t count = n <= 0 ? 0 : static_cast<std::size_t>(n);
  if (count > elements.size()) throw Failure("Not enough elements on the list for split_at");
  return {elements.first(count), elements.subspan(count)};
}

const AnalysisElement& lastchord(const AnalysisElement& e) {
  // The returned reference points into e's tree, so it stays valid only while e, or a copy sharing
  // its members, lives. A TwoFive ends on its five and a PassingChord on its target, and nested
  // groups are followed down until a plain chord is reached.
  return std::visit(overloaded{
                      [&](const AnalysisElement::Chord&) -> const AnalysisElement& { return e; },
                      [](const AnalysisElement::Turnaround& g) -> const AnalysisElement& { return lastchord(list_last(g.members)); },
                      [](const AnalysisElement::TwoFive& g) -> const AnalysisElement& { return lastchord(g.five); },
                      [](const AnalysisElement::DominantChain& g) -> const AnalysisElement& { return lastchord(list_last(g.members)); },
                      [](const AnalysisElement::PassingChord& g) -> const AnalysisElement& { return lastchord(g.target); },
                    },
                    e.node());
}

// Groups are never empty as built here; an empty one fails like list_last.
const AnalysisElement& firstchord(const AnalysisElement& e) {
  auto first_of = [](const std::vector<AnalysisElement>& members) -> const AnalysisElement& {
    if (members.empty()) throw Failure("No first element on empty list");
    return firstchord(members.front());
  };
  // Mirrors lastchord from the other end: a TwoFive starts with its two, and a PassingChord with
  // its passing chord rather than its target.
  return std::visit(overloaded{
                      [&](const AnalysisElement::Chord&) -> const AnalysisElement& { return e; },
                      [&](const AnalysisElement::Turnaround& g) -> const AnalysisElement& { return first_of(g.members); },
                      [](const AnalysisElement::TwoFive& g) -> const AnalysisElement& { return firstchord(g.two); },
                      [&](const AnalysisElement::DominantChain& g) -> const AnalysisElement& { return first_of(g.members); },
                      [](const AnalysisElement::PassingChord& g) -> const AnalysisElement& { return firstchord(g.passing); },
                    },
                    e.node());
}

// Direction matters to every test: x = G7 and y = C gives a fifth, so a fifth means the first
// chord falls a fifth to the second.
Interval interval_between(const AnalysisElement& x, const AnalysisElement& y) { return ae_c(x).root().sub_note(ae_c(y).root()); }

// The degree is the interval from the key root up to the chord's root, and the kind is kept, so a
// Dm7 read with key root C is compared as a II of kind m7.
RomanChord romanize(const SimplifiedChord& chord, const Note& key_root) {
  const Roman degree = Roman::of_interval(chord.root().sub_note(key_root));
  return RomanChord::of_root_kind(degree, chord.kind());
}

// Only the position within 16 beats counts: a start of 18 is taken as 2 and weighs 11, and a start
// of 0 or 16 weighs 15.
int beat_weight(const Rational& t) { return beat_weights[static_cast<std::size_t>(mod(t, 16).to_int())]; }

std::vector<TimedChord> makeseq(const std::vector<ChordBeats>& chords) {
  std::vector<TimedChord> timed;
  timed.reserve(chords.size());
  // Each start time is the sum of the earlier durations: beats 4, 2, 2 give starts 0, 4 and 6.
  Rational time = 0;
  for (const auto& [name, beats] : chords) {
    const Rational duration = beats;
    timed.push_back({time, duration, SimplifiedChord::of_symbol(name)});
    time += duration;
  }
  return timed;
}

// Same spelled root and same chord type; the bass does not count.
std::vector<AnalysisElement> mergesame(const std::vector<TimedChord>& chords) {
  std::vector<AnalysisElement> merged;
  if (chords.empty()) return merged;
  // A merged chord keeps the first chord's start and symbol: C7 (0, 4), C7 (4, 4), F (8, 4) become
  // C7 (0, 8) and F (8, 4).
  TimedChord current = chords.front();
  for (std::size_t i = 1; i < chords.size(); ++i) {
    const TimedChord& next = chords[i];
    if (Chord::compare(current.c.original(), next.c.original()) == 0) {
      current.d += next.d;
    } else {
      merged.push_back(AnalysisElement::Chord{current});
      current = next;
    }
  }
  merged.push_back(AnalysisElement::Chord{current});
  return merged;
}

std::vector<AnalysisElement> groupturnaround(const std::vector<AnalysisElement>& elements) {
  std::vector<AnalysisElement> grouped;
  // Works greedily from the left: a match consumes four elements, and otherwise only the front one
  // moves on, so the next window starts one element later.
  Seq rest = elements;
  while (!rest.empty()) {
    Parsed parsed = parseturnaround(rest);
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

std::vector<AnalysisElement> grouptwofive(const std::vector<AnalysisElement>& elements) {
  std::vector<AnalysisElement> grouped;
  Seq rest = elements;
  while (!rest.empty()) {
    const AnalysisElement& head = rest.front();
    // The lookahead starts after the head, so the five can be the next element or a target reached
    // through a passing chord.
    Parsed parsed = parsewithpassthru([&](const AnalysisElement& b) { return aretwofive(head, b); }, rest.subspan(1));
    if (parsed.found) {
      grouped.push_back(AnalysisElement::TwoFive{head, std::move(*parsed.found)});
    } else {
      grouped.push_back(head);
    }
    // On a miss, parsed.rest is rest.subspan(1), so both branches advance; after a match the five
    // is consumed and never becomes a head.
    rest = parsed.rest;
  }
  return grouped;
}

// The chain grows while each next element pairs with its newest member; a
// chain of one is the plain element.
std::vector<AnalysisElement> groupextdom(const std::vector<AnalysisElement>& elements) {
  std::vector<AnalysisElement> grouped;
  if (elements.empty()) return grouped;
  auto close = [&](std::vector<AnalysisElement>&& chain) {
    if (chain.size() == 1) {
      grouped.push_back(std::move(chain.front()));
    } else {
      grouped.push_back(AnalysisElement::DominantChain{std::move(chain)});
    }
  };
  // Every chain starts as a single element, even one that cannot lead, so each input element lands
  // in exactly one output element.
  std::vector<AnalysisElement> chain{elements.front()};
  Seq rest = Seq(elements).subspan(1);
  while (!rest.empty()) {
    // Re-read each round because pushing to chain may move its storage. A7, Eb7, D7 gives A7
    // followed by PassingChord(Eb7, D7), since A7 falls a fifth to D7 and Eb7 lies a semitone
    // above D7.
    const AnalysisElement& newest = chain.back();
    Parsed parsed = parsewithpassthru([&](const AnalysisElement& b) { return aredompair(newest, b); }, rest);
    if (parsed.found) {
      chain.push_back(std::move(*parsed.found));
      rest = parsed.rest;
    } else {
      close(std::move(chain));
      // The element that failed to pair starts the next chain, so A7 D7 G7 C gives a chain of
      // three followed by C on its own.
      chain = {rest.front()};
      rest = rest.subspan(1);
    }
  }
  close(std::move(chain));
  return grouped;
}

// Only wraps (passing chord, target) pairs; the element a head resolves to
// is never itself taken as a head.
std::vector<AnalysisElement> grouppassthru(const std::vector<AnalysisElement>& elements) {
  std::vector<AnalysisElement> grouped;
  Seq rest = elements;
  while (!rest.empty()) {
    const AnalysisElement& head = rest.front();
    // Every head is copied unchanged; the pass only adds structure after it.
    grouped.push_back(head);
    // A target that follows directly is pushed as it is and skipped as a head. Only a passing
    // chord makes a new group, as G7 at 4, Db7 at 6, C at 8 gives G7 followed by PassingChord(Db7,
    // C).
    Parsed parsed = parsewithpassthru([&](const AnalysisElement& b) { return domresolves(head, b); }, rest.subspan(1));
    if (parsed.found) grouped.push_back(std::move(*parsed.found));
    rest = parsed.rest;
  }
  return grouped;
}

std::vector<AnalysisElement> structana(const std::vector<ChordBeats>& chords) {
  const std::vector<AnalysisElement> merged = mergesame(makeseq(chords));
  // Turnarounds go first so that later passes, which all reject turnarounds, never take their
  // chords. II-Vs come before chains so that a chain can hold a II-V through its five.
  return grouppassthru(groupextdom(grouptwofive(groupturnaround(merged))));
}

}  // namespace sorvo::structana
