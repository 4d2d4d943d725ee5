#include "annotation/annotate.h"

#include <span>

#include "annotation/labels.h"
#include "chords/diatonic_chords.h"
#include "chords/roman_chord.h"
#include "theory/visitor.h"

namespace sorvo::annotation {
namespace {

// The messages of trees that the grouping never builds.
const char* const kPassingPairOfNonChords = "Passthru contains non-Chord variant";
const char* const kChainMemberCase = "Extdom may contain only chords, twofives, and passthrus";
const char* const kEmptyGroup = "Group without members";

// How one chord element, or one passing-chord pair, is annotated in a given
// position: in full or silently.
using ChordWay = AnnotatedElement (*)(const Note&, const AnalysisElement&, const AnalysisElement*);
using PassingWay = AnnotatedElement (*)(const Note&, const AnalysisElement&,
                                        const AnalysisElement&, const AnalysisElement*);

const TimedChord& chord_of(const AnalysisElement& element, const char* message) {
  if (const auto* chord = element.get_if<AnalysisElement::Chord>()) return chord->chord;
  throw Failure(message);
}

const AnalysisElement& first_member(const std::vector<AnalysisElement>& members) {
  if (members.empty()) throw Failure(kEmptyGroup);
  return members.front();
}

AnnotatedElement annotated(const TimedChord& chord, Reading reading) {
  return AnnotatedElement::Chord{AnnotatedChord{chord.start, chord.duration,
                                                chord.simplified.original(),
                                                reading.label, std::move(reading.arrow), chord.written}};
}

bool is_dominant_seventh(const SimplifiedChord& chord) { return chord.kind() == ChordKind::DominantSeventh; }

// A dominant falling a fifth (V7) or a semitone (subV7) to the target, named
// after the target's degree unless that is the tonic: V7/II, subV7/V, V7.
std::optional<Reading> resolution(const Note& key_root, const SimplifiedChord& dominant,
                                  const Rational& target_start, const SimplifiedChord& target) {
  const auto fall = dominant.root().try_sub_note(target.root());
  const auto degree = target.root().try_sub_note(key_root);
  if (!fall || !degree) return std::nullopt;
  const bool by_fifth = fall->equiv(Interval::perfect_fifth());
  if (!by_fifth && !fall->equiv(Interval::minor_second())) return std::nullopt;
  const std::string_view label = resolution_label(by_fifth, Roman::of_interval(*degree));
  if (by_fifth) return Reading{label, arrow::Resolve{target_start}};
  return Reading{label, arrow::SubResolve{target_start}};
}

// Annotates members in order, each with the member after it as next; the
// last one gets last_next and its own way.
std::vector<AnnotatedElement> with_next(const Note& key_root, std::span<const AnalysisElement> members,
                                        const AnalysisElement* last_next, ChordWay inner,
                                        ChordWay last) {
  std::vector<AnnotatedElement> result;
  result.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    const bool is_last = i + 1 == members.size();
    result.push_back(is_last ? last(key_root, members[i], last_next)
                             : inner(key_root, members[i], &members[i + 1]));
  }
  return result;
}

// A chord in full: "?" when it has no reading.
AnnotatedElement labelled_chord(const Note& key_root, const AnalysisElement& element,
                                const AnalysisElement* next) {
  const TimedChord& chord = chord_of(element, "tl_anno_chord handles only Chord variant");
  return annotated(chord, chord_reading(key_root, chord.simplified, next)
                              .value_or(Reading{"?", arrow::NoArrow{}}));
}

// A chord inside a group that the group's label speaks for: no label, but
// its arrow kept; "?" when it has no reading at all.
AnnotatedElement silent_chord(const Note& key_root, const AnalysisElement& element,
                              const AnalysisElement* next) {
  const TimedChord& chord = chord_of(element, "null_anno_chord handles only Chord variant");
  if (auto reading = chord_reading(key_root, chord.simplified, next)) {
    return annotated(chord, {"", std::move(reading->arrow)});
  }
  return annotated(chord, {"?", arrow::NoArrow{}});
}

// The II of a II-V: its diatonic label, or none.
AnnotatedElement labelled_two(const Note& key_root, const AnalysisElement& element) {
  const TimedChord& chord = chord_of(element, "tl_anno_two handles only Chord variant");
  return annotated(chord, {diatonic_label(key_root, chord.simplified).value_or(""), arrow::NoArrow{}});
}

AnnotatedElement passing_pair(const Note& key_root, const AnalysisElement& passing,
                              const AnalysisElement& target, const AnalysisElement* next,
                              ChordWay passing_way, ChordWay target_way) {
  chord_of(passing, kPassingPairOfNonChords);
  chord_of(target, kPassingPairOfNonChords);
  return AnnotatedElement::PassingChord{passing_way(key_root, passing, &target),
                                        target_way(key_root, target, next)};
}

AnnotatedElement labelled_passing_pair(const Note& key_root, const AnalysisElement& passing,
                                       const AnalysisElement& target, const AnalysisElement* next) {
  return passing_pair(key_root, passing, target, next, labelled_chord, labelled_chord);
}

AnnotatedElement silent_passing_pair(const Note& key_root, const AnalysisElement& passing,
                                     const AnalysisElement& target, const AnalysisElement* next) {
  return passing_pair(key_root, passing, target, next, silent_chord, silent_chord);
}

// The V of a II-V: a chord, or a dominant reaching its target through a
// passing chord.
AnnotatedElement five_of_two_five(const Note& key_root, const AnalysisElement& five,
                                  const AnalysisElement* next, ChordWay chord_way,
                                  PassingWay passing_way) {
  if (five.get_if<AnalysisElement::Chord>()) return chord_way(key_root, five, next);
  if (const auto* p = five.get_if<AnalysisElement::PassingChord>()) {
    return passing_way(key_root, p->passing, p->target, next);
  }
  throw Failure("Twofive contains non-Chord and non-Passthru variant");
}

AnnotatedElement labelled_two_five(const Note& key_root, const AnalysisElement::TwoFive& g,
                                   const AnalysisElement* next) {
  AnnotatedElement two = labelled_two(key_root, g.two);
  return AnnotatedElement::TwoFive{
      std::move(two), five_of_two_five(key_root, g.five, next, labelled_chord, labelled_passing_pair)};
}

// A chain's first chord: its dominant reading in parentheses, arrow kept.
AnnotatedElement chain_head_chord(const Note& key_root, const TimedChord& head,
                                  const AnalysisElement* next) {
  std::optional<Reading> reading = dominant_reading(key_root, head.simplified, next);
  if (!reading) throw Failure("No annotation for chord");
  reading->label = in_parentheses(reading->label);
  return annotated(head, std::move(*reading));
}

AnnotatedElement chain_head(const Note& key_root, const AnalysisElement& element,
                            const AnalysisElement* next) {
  return std::visit(
      overloaded{
          [&](const AnalysisElement::Chord& head) { return chain_head_chord(key_root, head.chord, next); },
          [&](const AnalysisElement::TwoFive& g) { return labelled_two_five(key_root, g, next); },
          [&](const auto&) -> AnnotatedElement {
            throw Failure("Head of Extdom must be Chord or Twofive");
          },
      },
      element.node());
}

// The members between a chain's head and its last member stay silent.
AnnotatedElement chain_inner(const Note& key_root, const AnalysisElement& element,
                             const AnalysisElement* next) {
  return std::visit(
      overloaded{
          [&](const AnalysisElement::Chord&) { return silent_chord(key_root, element, next); },
          [&](const AnalysisElement::TwoFive& g) {
            AnnotatedElement two = silent_chord(key_root, g.two, nullptr);
            return AnnotatedElement(AnnotatedElement::TwoFive{
                std::move(two), five_of_two_five(key_root, g.five, next, silent_chord, silent_passing_pair)});
          },
          [&](const AnalysisElement::PassingChord& g) {
            return silent_passing_pair(key_root, g.passing, g.target, next);
          },
          [&](const auto&) -> AnnotatedElement { throw Failure(kChainMemberCase); },
      },
      element.node());
}

// The last member resolves out of the chain, so its dominant is labelled in
// full; the chords leading to it stay silent.
AnnotatedElement chain_last(const Note& key_root, const AnalysisElement& element,
                            const AnalysisElement* next) {
  return std::visit(
      overloaded{
          [&](const AnalysisElement::Chord&) { return labelled_chord(key_root, element, next); },
          [&](const AnalysisElement::TwoFive& g) {
            AnnotatedElement two = silent_chord(key_root, g.two, nullptr);
            return AnnotatedElement(AnnotatedElement::TwoFive{
                std::move(two),
                five_of_two_five(key_root, g.five, next, labelled_chord, labelled_passing_pair)});
          },
          [&](const AnalysisElement::PassingChord& g) {
            return passing_pair(key_root, g.passing, g.target, next, silent_chord, labelled_chord);
          },
          [&](const auto&) -> AnnotatedElement { throw Failure(kChainMemberCase); },
      },
      element.node());
}

AnnotatedElement labelled_chain(const Note& key_root, const std::vector<AnalysisElement>& members,
                                const AnalysisElement* next) {
  if (members.size() < 2) throw Failure("Extdom needs at least two members");
  std::vector<AnnotatedElement> annotated_members{chain_head(key_root, members[0], &members[1])};
  for (auto& member :
       with_next(key_root, std::span(members).subspan(1), next, chain_inner, chain_last)) {
    annotated_members.push_back(std::move(member));
  }
  return AnnotatedElement::DominantChain{std::move(annotated_members)};
}

AnnotatedElement labelled_element(const Note& key_root, const AnalysisElement& element,
                                  const AnalysisElement* next) {
  return std::visit(
      overloaded{
          [&](const AnalysisElement::Chord&) { return labelled_chord(key_root, element, next); },
          [&](const AnalysisElement::Turnaround& g) -> AnnotatedElement {
            if (g.members.empty()) throw Failure(kEmptyGroup);
            return AnnotatedElement::Turnaround{
                with_next(key_root, g.members, next, labelled_chord, labelled_chord)};
          },
          [&](const AnalysisElement::TwoFive& g) { return labelled_two_five(key_root, g, next); },
          [&](const AnalysisElement::DominantChain& g) { return labelled_chain(key_root, g.members, next); },
          [&](const AnalysisElement::PassingChord& g) {
            return labelled_passing_pair(key_root, g.passing, g.target, next);
          },
      },
      element.node());
}

}  // namespace

void annotate(std::vector<KeyRegion> regions, const LabelledElementSink& take) {
  for (std::size_t r = 0; r < regions.size(); ++r) {
    std::vector<AnalysisElement>& elements = regions[r].elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const AnalysisElement* next = i + 1 < elements.size() ? &elements[i + 1] : nullptr;
      take(r, regions[r].key, labelled_element(regions[r].key.tonic, elements[i], next));
      // Only the element after this one is looked at again: this one can go.
      [[maybe_unused]] const AnalysisElement done = std::move(elements[i]);
    }
    elements = std::vector<AnalysisElement>();
  }
}

std::vector<AnnotatedRegion> annotate(std::vector<KeyRegion> regions) {
  std::vector<AnnotatedRegion> result;
  result.reserve(regions.size());
  for (const KeyRegion& region : regions) result.push_back({region.key, {}});
  annotate(std::move(regions), [&](std::size_t region, const Key&, AnnotatedElement element) {
    result[region].elements.push_back(std::move(element));
  });
  return result;
}

std::optional<Reading> chord_reading(const Note& key_root, const SimplifiedChord& chord,
                                     const AnalysisElement* next) {
  if (is_dominant_seventh(chord)) {
    if (auto reading = dominant_reading(key_root, chord, next)) return reading;
  }
  const std::optional<RomanChord> roman = roman_reading(chord, key_root);
  if (!roman) return std::nullopt;
  // A dominant that does not resolve to what follows it is in parentheses.
  return Reading{roman_label(*roman, is_dominant_seventh(chord)), arrow::NoArrow{}};
}

std::optional<Reading> dominant_reading(const Note& key_root, const SimplifiedChord& chord,
                                        const AnalysisElement* next) {
  if (!is_dominant_seventh(chord)) return std::nullopt;
  if (next == nullptr) {
    if (const auto roman = roman_reading(chord, key_root)) return Reading{roman_label(*roman), arrow::NoArrow{}};
    return std::nullopt;
  }
  return std::visit(
      overloaded{
          [&](const AnalysisElement::Chord& target) {
            return resolution(key_root, chord, target.chord.start, target.chord.simplified);
          },
          [&](const AnalysisElement::Turnaround& g) {
            return dominant_reading(key_root, chord, &first_member(g.members));
          },
          [&](const AnalysisElement::DominantChain& g) {
            return dominant_reading(key_root, chord, &first_member(g.members));
          },
          [&](const AnalysisElement::TwoFive& g) {
            if (auto reading = dominant_reading(key_root, chord, &g.two)) return reading;
            return dominant_reading(key_root, chord, &g.five);
          },
          [&](const AnalysisElement::PassingChord& g) -> std::optional<Reading> {
            const char* const message = "Main of Passthru can only be Chord variant";
            const TimedChord& passing = chord_of(g.passing, message);
            const TimedChord& target = chord_of(g.target, message);
            auto reading = resolution(key_root, chord, target.start, target.simplified);
            if (!reading) return std::nullopt;
            return Reading{reading->label, arrow::PassResolve{passing.start, target.start}};
          },
      },
      next->node());
}

std::optional<std::string_view> diatonic_label(const Note& key_root, const SimplifiedChord& chord) {
  const std::optional<RomanChord> reading = roman_reading(chord, key_root);
  if (!reading || !is_diatonic(*reading)) return std::nullopt;
  return roman_label(*reading);
}

}  // namespace sorvo::annotation
