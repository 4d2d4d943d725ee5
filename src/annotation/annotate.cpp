#include "annotation/annotate.h"

#include <optional>
#include <utility>

#include "chords/diatonic_chords.h"
#include "chords/roman_chord.h"
#include "theory/visitor.h"

namespace sorvo::annotation {
namespace {

// What a dominant just before each part of the tree may resolve to.
Onward onward_to(const TimedChord& chord) { return {{&chord}, std::nullopt}; }
Onward onward_to(const Timed::PassingChord& pair) { return {{&pair.target, &pair.passing}, std::nullopt}; }
template <typename... Groups>
Onward onward_to(const element::OneOf<TimedChord, Groups...>& place);
Onward onward_to(const Timed::TwoFive& two_five) { return {{&two_five.two}, onward_to(two_five.five).first}; }
Onward onward_to(const Timed::Turnaround& turnaround) { return onward_to(turnaround.chords.front()); }
Onward onward_to(const Timed::DominantChain& chain) { return onward_to(chain.head); }
template <typename... Groups>
Onward onward_to(const element::OneOf<TimedChord, Groups...>& place) {
  return place.visit([](const auto& held) { return onward_to(held); });
}

// How one chord is annotated in a given place: in full, silently, as the II
// of a II-V, or as the head of a chain of dominants.
using ChordWay = AnnotatedChord (*)(const Note&, const TimedChord&, const std::optional<Onward>&);

AnnotatedChord annotated(const TimedChord& chord, Annotation annotation) {
  return AnnotatedChord{chord.start,        chord.duration,           chord.simplified.original(),
                        annotation.reading, std::move(annotation.arrow), chord.written};
}

bool is_dominant_seventh(const SimplifiedChord& chord) { return chord.kind() == ChordKind::DominantSeventh; }

reading::OnDegree on_degree(const RomanChord& roman) { return {roman.root().to_numeral(), roman.kind()}; }

Annotation without_reading() { return Annotation{Reading{reading::NoReading{}}, timed_arrow::NoArrow{}}; }

// A dominant falling a fifth (V7) or a semitone (subV7) to the target, named
// after the target's degree.
std::optional<Annotation> resolution(const Note& key_root, const SimplifiedChord& dominant,
                                     const ResolutionTarget& target) {
  const TimedChord& chord = *target.chord;
  const auto fall = dominant.root().try_sub_note(chord.simplified.root());
  const auto degree = chord.simplified.root().try_sub_note(key_root);
  if (!fall || !degree) return std::nullopt;
  const bool by_fifth = fall->equiv(Interval::perfect_fifth());
  if (!by_fifth && !fall->equiv(Interval::minor_second())) return std::nullopt;
  const Numeral numeral = Roman::of_interval(*degree).to_numeral();
  const Reading heard{by_fifth ? Function{reading::Dominant{numeral}} : Function{reading::TritoneSubstitute{numeral}}};
  if (target.passing != nullptr) return Annotation{heard, timed_arrow::PassResolve{target.passing->start, chord.start}};
  if (by_fifth) return Annotation{heard, timed_arrow::Resolve{chord.start}};
  return Annotation{heard, timed_arrow::SubResolve{chord.start}};
}

// The reading of a chord that heads a chain of dominants.
Function heading_chain(Function function) {
  return std::visit(overloaded{
                        [](reading::Dominant dominant) -> Function {
                          dominant.heads_chain = true;
                          return dominant;
                        },
                        [](reading::TritoneSubstitute substitute) -> Function {
                          substitute.heads_chain = true;
                          return substitute;
                        },
                        // A dominant that leads nowhere reads as one that does not resolve.
                        [](const reading::OnDegree& roman) -> Function {
                          return reading::UnresolvedDominant{roman.numeral};
                        },
                        [](const auto& other) -> Function { return other; },
                    },
                    std::move(function));
}

// A chord in full: "?" when it has no reading.
AnnotatedChord labelled_chord(const Note& key_root, const TimedChord& chord, const std::optional<Onward>& next) {
  return annotated(chord, chord_reading(key_root, chord.simplified, next).value_or(without_reading()));
}

// A chord inside a group that the group's label speaks for: its reading
// silent, its arrow kept; "?" when it has no reading at all.
AnnotatedChord silent_chord(const Note& key_root, const TimedChord& chord, const std::optional<Onward>& next) {
  if (auto annotation = chord_reading(key_root, chord.simplified, next)) {
    annotation->reading.silent = true;
    return annotated(chord, std::move(*annotation));
  }
  return annotated(chord, without_reading());
}

// The II of a II-V: its roman chord, silent unless the chord belongs to the
// key's scale.
AnnotatedChord labelled_two(const Note& key_root, const TimedChord& chord, const std::optional<Onward>&) {
  if (const auto diatonic = diatonic_reading(key_root, chord.simplified)) {
    return annotated(chord, {Reading{*diatonic}, timed_arrow::NoArrow{}});
  }
  if (const std::optional<RomanChord> roman = roman_reading(chord.simplified, key_root)) {
    return annotated(chord, {Reading{on_degree(*roman), true}, timed_arrow::NoArrow{}});
  }
  return annotated(chord, {Reading{reading::NoReading{}, true}, timed_arrow::NoArrow{}});
}

// A chain's first chord: its dominant reading, heading the chain, arrow kept.
AnnotatedChord chain_head_chord(const Note& key_root, const TimedChord& head, const std::optional<Onward>& next) {
  std::optional<Annotation> annotation = dominant_reading(key_root, head.simplified, next);
  if (!annotation) throw Failure("No annotation for chord");
  annotation->reading.function = heading_chain(std::move(annotation->reading.function));
  return annotated(head, std::move(*annotation));
}

Labelled::PassingChord passing_pair(const Note& key_root, const Timed::PassingChord& pair,
                                    const std::optional<Onward>& next, ChordWay passing_way, ChordWay target_way) {
  AnnotatedChord passing = passing_way(key_root, pair.passing, onward_to(pair.target));
  return Labelled::PassingChord{std::move(passing), target_way(key_root, pair.target, next)};
}

// The V of a II-V: a chord, or a dominant reaching its target through a
// passing chord, both annotated the same way.
Labelled::Five labelled_five(const Note& key_root, const Timed::Five& five, const std::optional<Onward>& next,
                             ChordWay way) {
  return five.visit(overloaded{
      [&](const TimedChord& chord) -> Labelled::Five { return way(key_root, chord, next); },
      [&](const Timed::PassingChord& pair) -> Labelled::Five { return passing_pair(key_root, pair, next, way, way); },
  });
}

Labelled::TwoFive two_five(const Note& key_root, const Timed::TwoFive& two_five, const std::optional<Onward>& next,
                           ChordWay two_way, ChordWay five_way) {
  AnnotatedChord two = two_way(key_root, two_five.two, std::nullopt);
  return Labelled::TwoFive{std::move(two), labelled_five(key_root, two_five.five, next, five_way)};
}

// Every chord of a turnaround in full.
Labelled::Turnaround turnaround(const Note& key_root, const Timed::Turnaround& turnaround,
                                const std::optional<Onward>& next) {
  const auto& chords = turnaround.chords;
  const auto chord = [&](std::size_t i) {
    return labelled_chord(key_root, chords[i], i + 1 < chords.size() ? onward_to(chords[i + 1]) : next);
  };
  return Labelled::Turnaround{{chord(0), chord(1), chord(2), chord(3)}};
}

Labelled::ChainHead chain_head(const Note& key_root, const Timed::ChainHead& head,
                               const std::optional<Onward>& next) {
  return head.visit(overloaded{
      [&](const TimedChord& chord) -> Labelled::ChainHead { return chain_head_chord(key_root, chord, next); },
      [&](const Timed::TwoFive& g) -> Labelled::ChainHead {
        return two_five(key_root, g, next, labelled_two, labelled_chord);
      },
  });
}

// A member after the head: its II and the passing chord on its way are
// silent, its dominant annotated the given way.
Labelled::ChainLink chain_link(const Note& key_root, const Timed::ChainLink& link, const std::optional<Onward>& next,
                               ChordWay way) {
  return link.visit(overloaded{
      [&](const TimedChord& chord) -> Labelled::ChainLink { return way(key_root, chord, next); },
      [&](const Timed::TwoFive& g) -> Labelled::ChainLink {
        return two_five(key_root, g, next, silent_chord, way);
      },
      [&](const Timed::PassingChord& pair) -> Labelled::ChainLink {
        return passing_pair(key_root, pair, next, silent_chord, way);
      },
  });
}

// The last member resolves out of the chain, so its dominant is labelled in
// full; the members between the head and it stay silent.
Labelled::DominantChain chain(const Note& key_root, const Timed::DominantChain& chain,
                              const std::optional<Onward>& next) {
  const auto& links = chain.links;
  const std::optional<Onward> after_head = links.empty() ? next : onward_to(links.front());
  Labelled::DominantChain labelled{chain_head(key_root, chain.head, after_head), {}};
  labelled.links.reserve(links.size());
  for (std::size_t i = 0; i < links.size(); ++i) {
    const bool is_last = i + 1 == links.size();
    labelled.links.push_back(chain_link(key_root, links[i], is_last ? next : onward_to(links[i + 1]),
                                        is_last ? labelled_chord : silent_chord));
  }
  return labelled;
}

AnnotatedElement labelled_element(const Note& key_root, const AnalysisElement& element,
                                  const std::optional<Onward>& next) {
  return element.visit(overloaded{
      [&](const TimedChord& chord) -> AnnotatedElement { return labelled_chord(key_root, chord, next); },
      [&](const Timed::Turnaround& g) -> AnnotatedElement { return turnaround(key_root, g, next); },
      [&](const Timed::TwoFive& g) -> AnnotatedElement {
        return two_five(key_root, g, next, labelled_two, labelled_chord);
      },
      [&](const Timed::DominantChain& g) -> AnnotatedElement { return chain(key_root, g, next); },
      [&](const Timed::PassingChord& pair) -> AnnotatedElement {
        return passing_pair(key_root, pair, next, labelled_chord, labelled_chord);
      },
  });
}

}  // namespace

Onward onward(const AnalysisElement& next) { return onward_to(next); }

void annotate(std::vector<KeyRegion> regions, const LabelledElementSink& take) {
  for (std::size_t r = 0; r < regions.size(); ++r) {
    std::vector<AnalysisElement>& elements = regions[r].elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const std::optional<Onward> next =
          i + 1 < elements.size() ? std::optional(onward_to(elements[i + 1])) : std::nullopt;
      take(r, regions[r].key, labelled_element(regions[r].key.tonic, elements[i], next));
      // Only the element after this one is looked at again: this one can go.
      [[maybe_unused]] const AnalysisElement done = std::move(elements[i]);
    }
    elements = std::vector<AnalysisElement>();
  }
}

std::optional<Annotation> chord_reading(const Note& key_root, const SimplifiedChord& chord,
                                        const std::optional<Onward>& next) {
  if (is_dominant_seventh(chord)) {
    if (auto annotation = dominant_reading(key_root, chord, next)) return annotation;
  }
  const std::optional<RomanChord> roman = roman_reading(chord, key_root);
  if (!roman) return std::nullopt;
  // A dominant that does not resolve to what follows it is in parentheses.
  if (is_dominant_seventh(chord)) {
    return Annotation{Reading{reading::UnresolvedDominant{roman->root().to_numeral()}}, timed_arrow::NoArrow{}};
  }
  return Annotation{Reading{on_degree(*roman)}, timed_arrow::NoArrow{}};
}

std::optional<Annotation> dominant_reading(const Note& key_root, const SimplifiedChord& chord,
                                           const std::optional<Onward>& next) {
  if (!is_dominant_seventh(chord)) return std::nullopt;
  if (!next) {
    const std::optional<RomanChord> roman = roman_reading(chord, key_root);
    if (!roman) return std::nullopt;
    return Annotation{Reading{on_degree(*roman)}, timed_arrow::NoArrow{}};
  }
  if (auto annotation = resolution(key_root, chord, next->first)) return annotation;
  if (next->second) return resolution(key_root, chord, *next->second);
  return std::nullopt;
}

std::optional<reading::OnDegree> diatonic_reading(const Note& key_root, const SimplifiedChord& chord) {
  const std::optional<RomanChord> roman = roman_reading(chord, key_root);
  if (!roman || !is_diatonic(*roman)) return std::nullopt;
  return on_degree(*roman);
}

}  // namespace sorvo::annotation
