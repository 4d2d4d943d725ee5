#include "annotation/annotate.h"

#include <algorithm>
#include <array>

#include "chords/roman_chord.h"
#include "theory/roman.h"
#include "theory/utils.h"

namespace sorvo::annotate {
namespace {

// How one chord element, or one passing-chord pair, is annotated in a given
// position: in full or silently.
using Annotator = AnnotatedElement (*)(const Note&, const AnalysisElement&, const AnalysisElement*);
using PassthruAnnotator = AnnotatedElement (*)(const Note&, const AnalysisElement&, const AnalysisElement&, const AnalysisElement*);

const char* const kNoAnnotation = "No annotation for chord";
const char* const kNotDom = "Not dom chord";
const char* const kPassthruNonChord = "Passthru contains non-Chord variant";
const char* const kChainMemberCase = "Extdom may contain only chords, twofives, and passthrus";

const char* const kEmptyGroup = "Group without members";

const TimedChord& chord_of(const AnalysisElement& element, const char* message) {
  if (const auto* chord = element.get_if<AnalysisElement::Chord>()) return chord->c;
  throw Failure(message);
}

const AnalysisElement& first_member(const std::vector<AnalysisElement>& members) {
  if (members.empty()) throw Failure(kEmptyGroup);
  return members.front();
}

AnnotatedElement annotated(const TimedChord& chord, Reading reading) {
  return AnnotatedElement::Chord{AnnotatedChord{chord.t, chord.d, chord.c.original(), std::move(reading.label),
                                      std::move(reading.arrow)}};
}

// The degree of a note in the key, spelled as written: in C, Eb is bIII.
Roman numeral(const Note& key_root, const Note& note) {
  return Roman::of_interval(note.sub_note(key_root));
}

bool is_dominant_seventh(const SimplifiedChord& chord) { return chord.kind() == "7"; }

void require_dominant(const SimplifiedChord& chord) {
  if (!is_dominant_seventh(chord)) throw Failure(kNotDom);
}

bool is_diatonic(const RomanChord& chord) {
  const std::array lists{&segment::major_diatonic_chords(), &segment::minor_tonic_chords(),
                         &segment::minor_diatonic_chords()};
  return std::ranges::any_of(
      lists, [&](const auto* list) { return std::ranges::find(*list, chord) != list->end(); });
}

// Annotates members in order, each with the member after it as next; the
// last one gets last_next and its own annotator.
std::vector<AnnotatedElement> with_next(const Note& key_root, std::span<const AnalysisElement> members,
                              const AnalysisElement* last_next, Annotator inner, Annotator last) {
  std::vector<AnnotatedElement> result;
  result.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    const bool is_last = i + 1 == members.size();
    result.push_back(is_last ? last(key_root, members[i], last_next)
                             : inner(key_root, members[i], &members[i + 1]));
  }
  return result;
}

AnnotatedElement passthru(const Note& key_root, const AnalysisElement& passing, const AnalysisElement& target, const AnalysisElement* next,
                Annotator passing_way, Annotator target_way) {
  chord_of(passing, kPassthruNonChord);
  chord_of(target, kPassthruNonChord);
  return AnnotatedElement::PassingChord{passing_way(key_root, passing, &target),
                          target_way(key_root, target, next)};
}

// The V of a two-five: a chord, or a dominant reaching its target through a
// passing chord.
AnnotatedElement five_of_twofive(const Note& key_root, const AnalysisElement& five, const AnalysisElement* next, Annotator chord_way,
                       PassthruAnnotator passthru_way) {
  if (five.get_if<AnalysisElement::Chord>()) return chord_way(key_root, five, next);
  if (const auto* p = five.get_if<AnalysisElement::PassingChord>()) {
    return passthru_way(key_root, p->passing, p->target, next);
  }
  throw Failure("Twofive contains non-Chord and non-Passthru variant");
}

// A chain's head chord: its dominant reading in parentheses, arrow kept.
AnnotatedElement chain_head_chord(const Note& key_root, const TimedChord& head, const AnalysisElement* next) {
  Reading reading;
  try {
    reading = anno_dom(key_root, head.c, next);
  } catch (const Error&) {
    throw Failure(kNoAnnotation);
  }
  reading.label = "(" + reading.label + ")";
  return annotated(head, std::move(reading));
}

}  // namespace

std::vector<AnnotatedSegment> annotate(const std::vector<segment::Segment>& segments) {
  std::vector<AnnotatedSegment> result;
  result.reserve(segments.size());
  for (const auto& segment : segments) {
    const Note key_root = Note::of_string(keyroot(segment.key));
    result.push_back({segment.key, anno(key_root, segment.elements)});
  }
  return result;
}

std::string keyroot(std::string_view key) { return segment::key_and_is_minor(key).first; }

std::vector<AnnotatedElement> anno(const Note& key_root, const std::vector<AnalysisElement>& elements) {
  return with_next(key_root, elements, nullptr, tl_anno, tl_anno);
}

AnnotatedElement tl_anno(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next) {
  return std::visit(
      overloaded{
          [&](const AnalysisElement::Chord&) { return tl_anno_chord(key_root, element, next); },
          [&](const AnalysisElement::Turnaround& g) { return tl_anno_turnaround(key_root, g.members, next); },
          [&](const AnalysisElement::TwoFive& g) { return tl_anno_twofive(key_root, g.two, g.five, next); },
          [&](const AnalysisElement::DominantChain& g) { return tl_anno_extdom(key_root, g.members, next); },
          [&](const AnalysisElement::PassingChord& g) {
            return tl_anno_passthru(key_root, g.passing, g.target, next);
          },
      },
      element.node());
}

AnnotatedElement tl_anno_chord(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next) {
  const TimedChord& chord = chord_of(element, "tl_anno_chord handles only Chord variant");
  try {
    return annotated(chord, anno_chord(key_root, chord.t, chord.c, next));
  } catch (const Error&) {
    return annotated(chord, {"?", arrow::NoArrow{}});
  }
}

AnnotatedElement tl_anno_two(const Note& key_root, const AnalysisElement& element) {
  const TimedChord& chord = chord_of(element, "tl_anno_two handles only Chord variant");
  try {
    return annotated(chord, {anno_dia(key_root, chord.c), arrow::NoArrow{}});
  } catch (const Error&) {
    return annotated(chord, {"", arrow::NoArrow{}});
  }
}

AnnotatedElement null_anno_chord(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next) {
  const TimedChord& chord = chord_of(element, "null_anno_chord handles only Chord variant");
  try {
    return annotated(chord, {"", anno_chord(key_root, chord.t, chord.c, next).arrow});
  } catch (const Error&) {
    return annotated(chord, {"?", arrow::NoArrow{}});
  }
}

AnnotatedElement tl_anno_turnaround(const Note& key_root, const std::vector<AnalysisElement>& members, const AnalysisElement* next) {
  if (members.empty()) throw Failure(kEmptyGroup);
  return AnnotatedElement::Turnaround{with_next(key_root, members, next, tl_anno_chord, tl_anno_chord)};
}

AnnotatedElement tl_anno_extdom(const Note& key_root, const std::vector<AnalysisElement>& members, const AnalysisElement* next) {
  if (members.size() < 2) throw Failure("Extdom needs at least two members");
  std::vector<AnnotatedElement> annotated_members{anno_extdom_first(key_root, members[0], &members[1])};
  for (auto& member : anno_extdom_tl(key_root, next, std::span(members).subspan(1))) {
    annotated_members.push_back(std::move(member));
  }
  return AnnotatedElement::DominantChain{std::move(annotated_members)};
}

AnnotatedElement tl_anno_twofive(const Note& key_root, const AnalysisElement& two, const AnalysisElement& five, const AnalysisElement* next) {
  AnnotatedElement annotated_two = tl_anno_two(key_root, two);
  return AnnotatedElement::TwoFive{std::move(annotated_two),
                         five_of_twofive(key_root, five, next, tl_anno_chord, tl_anno_passthru)};
}

AnnotatedElement null_anno_twofive(const Note& key_root, const AnalysisElement& two, const AnalysisElement& five, const AnalysisElement* next) {
  AnnotatedElement annotated_two = null_anno_chord(key_root, two, nullptr);
  return AnnotatedElement::TwoFive{
      std::move(annotated_two),
      five_of_twofive(key_root, five, next, null_anno_chord, null_anno_passthru)};
}

AnnotatedElement tl_anno_passthru(const Note& key_root, const AnalysisElement& passing, const AnalysisElement& target,
                        const AnalysisElement* next) {
  return passthru(key_root, passing, target, next, tl_anno_chord, tl_anno_chord);
}

AnnotatedElement null_anno_passthru(const Note& key_root, const AnalysisElement& passing, const AnalysisElement& target,
                          const AnalysisElement* next) {
  return passthru(key_root, passing, target, next, null_anno_chord, null_anno_chord);
}

AnnotatedElement null_anno(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next) {
  return std::visit(
      overloaded{
          [&](const AnalysisElement::Chord&) { return null_anno_chord(key_root, element, next); },
          [&](const AnalysisElement::TwoFive& g) { return null_anno_twofive(key_root, g.two, g.five, next); },
          [&](const AnalysisElement::PassingChord& g) {
            return null_anno_passthru(key_root, g.passing, g.target, next);
          },
          [&](const auto&) -> AnnotatedElement { throw Failure(kChainMemberCase); },
      },
      element.node());
}

AnnotatedElement anno_extdom_first(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next) {
  return std::visit(
      overloaded{
          [&](const AnalysisElement::Chord& head) { return chain_head_chord(key_root, head.c, next); },
          [&](const AnalysisElement::TwoFive& g) { return tl_anno_twofive(key_root, g.two, g.five, next); },
          [&](const auto&) -> AnnotatedElement { throw Failure("Head of Extdom must be Chord or Twofive"); },
      },
      element.node());
}

// The last member resolves out of the chain, so its dominant is labelled in
// full; the chords leading to it stay silent.
AnnotatedElement anno_extdom_last(const Note& key_root, const AnalysisElement& element, const AnalysisElement* next) {
  return std::visit(
      overloaded{
          [&](const AnalysisElement::Chord&) { return tl_anno_chord(key_root, element, next); },
          [&](const AnalysisElement::TwoFive& g) {
            AnnotatedElement annotated_two = null_anno_chord(key_root, g.two, nullptr);
            return AnnotatedElement(AnnotatedElement::TwoFive{
                std::move(annotated_two),
                five_of_twofive(key_root, g.five, next, tl_anno_chord, tl_anno_passthru)});
          },
          [&](const AnalysisElement::PassingChord& g) {
            return passthru(key_root, g.passing, g.target, next, null_anno_chord, tl_anno_chord);
          },
          [&](const auto&) -> AnnotatedElement { throw Failure(kChainMemberCase); },
      },
      element.node());
}

std::vector<AnnotatedElement> anno_extdom_tl(const Note& key_root, const AnalysisElement* next,
                                   std::span<const AnalysisElement> members) {
  return with_next(key_root, members, next, null_anno, anno_extdom_last);
}

Reading anno_chord(const Note& key_root, const Rational& /*t*/, const SimplifiedChord& chord,
                   const AnalysisElement* next) {
  if (!is_dominant_seventh(chord)) return {anno_non_dom(key_root, chord), arrow::NoArrow{}};
  try {
    return anno_dom(key_root, chord, next);
  } catch (const Error&) {
  }
  // A dominant that does not resolve to what follows it.
  try {
    return {"(" + anno_dr_dom(key_root, chord) + ")", arrow::NoArrow{}};
  } catch (const Error&) {
    throw Failure(kNoAnnotation);
  }
}

Reading anno_dom(const Note& key_root, const SimplifiedChord& chord, const AnalysisElement* next) {
  require_dominant(chord);
  if (next == nullptr) return {anno_non_dom(key_root, chord), arrow::NoArrow{}};
  return std::visit(
      overloaded{
          [&](const AnalysisElement::Chord& target) {
            return dom_annotation(key_root, chord, target.c.t, target.c.c);
          },
          [&](const AnalysisElement::Turnaround& g) {
            return anno_dom(key_root, chord, &first_member(g.members));
          },
          [&](const AnalysisElement::DominantChain& g) { return anno_dom(key_root, chord, &first_member(g.members)); },
          [&](const AnalysisElement::TwoFive& g) {
            try {
              return anno_dom(key_root, chord, &g.two);
            } catch (const Error&) {
              return anno_dom(key_root, chord, &g.five);
            }
          },
          [&](const AnalysisElement::PassingChord& g) {
            const char* const message = "Main of Passthru can only be Chord variant";
            const TimedChord& passing = chord_of(g.passing, message);
            const TimedChord& target = chord_of(g.target, message);
            return Reading{dom_annotation(key_root, chord, target.t, target.c).label,
                           arrow::PassResolve{passing.t, target.t}};
          },
      },
      next->node());
}

Reading dom_annotation(const Note& key_root, const SimplifiedChord& dominant,
                       const Rational& target_t, const SimplifiedChord& target) {
  const Interval fall = dominant.root().sub_note(target.root());
  const auto label = [&](const std::string& function) {
    const std::string degree = numeral(key_root, target.root()).to_string();
    return degree == "I" ? function : function + "/" + degree;
  };
  if (fall.equiv(structana::fifth_interval())) return {label("V7"), arrow::Resolve{target_t}};
  if (fall.equiv(structana::b2_interval())) return {label("subV7"), arrow::SubResolve{target_t}};
  throw Failure("Doesn't resolve");
}

std::string anno_non_dom(const Note& key_root, const SimplifiedChord& chord) {
  return structana::romanize(chord, key_root).to_string();
}

std::string anno_dia(const Note& key_root, const SimplifiedChord& chord) {
  const RomanChord roman = structana::romanize(chord, key_root);
  if (!is_diatonic(roman)) throw Failure("Chord isn't diatonic");
  return roman.to_string();
}

std::string anno_dr_dom(const Note& key_root, const SimplifiedChord& chord) {
  require_dominant(chord);
  return anno_non_dom(key_root, chord);
}

}  // namespace sorvo::annotate
