// The element tree: a chart's chords, some of them grouped into progression
// patterns. A group is one of four patterns (a turnaround, a II-V pair, a
// chain of dominants, a dominant reaching its target through a passing
// chord); a leaf is one chord. The leaf type is the per-chord record: a timed
// chord while the chart is analysed, and a labelled chord after annotation,
// whose tree mirrors the analysed one case for case.
#pragma once

#include <concepts>
#include <memory>
#include <variant>
#include <vector>

#include "theory/errors.h"
#include "theory/visitor.h"

namespace sorvo {

template <typename Leaf>
class Element;

namespace element {
template <typename Leaf>
struct Chord {
  Leaf chord;
};
template <typename Leaf>
struct Turnaround {
  std::vector<Element<Leaf>> members;  // four chords of equal duration
};
template <typename Leaf>
struct TwoFive {
  Element<Leaf> two;   // a Chord
  Element<Leaf> five;  // a Chord or a PassingChord
};
template <typename Leaf>
struct DominantChain {
  std::vector<Element<Leaf>> members;  // two or more, in time order
};
template <typename Leaf>
struct PassingChord {
  Element<Leaf> passing;  // a dominant seventh a semitone above the target
  Element<Leaf> target;
};
}  // namespace element

// Elements are immutable handles; copies share their members.
template <typename Leaf>
class Element {
 public:
  using Chord = element::Chord<Leaf>;
  using Turnaround = element::Turnaround<Leaf>;
  using TwoFive = element::TwoFive<Leaf>;
  using DominantChain = element::DominantChain<Leaf>;
  using PassingChord = element::PassingChord<Leaf>;
  using Case = std::variant<Chord, Turnaround, TwoFive, DominantChain, PassingChord>;

  // Any one of the five cases makes an element.
  template <typename C>
    requires(std::same_as<C, Chord> || std::same_as<C, Turnaround> || std::same_as<C, TwoFive> ||
             std::same_as<C, DominantChain> || std::same_as<C, PassingChord>)
  Element(C c)  // NOLINT
      : node_(std::make_shared<const Case>(std::move(c))) {}

  const Case& node() const { return *node_; }
  template <typename C>
  const C* get_if() const {
    return std::get_if<C>(node_.get());
  }

 private:
  std::shared_ptr<const Case> node_;
};

// The element is one chord rather than a group.
template <typename Leaf>
bool is_plain_chord(const Element<Leaf>& element) {
  return element.template get_if<typename Element<Leaf>::Chord>() != nullptr;
}

// The chord that starts the element (a passing-chord pair starts with its
// passing chord) and the one that sounds last. Groups are never empty as
// built; an empty one fails with "No first element on empty list" / "No last
// element on empty list".
template <typename Leaf>
const Leaf& first_chord(const Element<Leaf>& element) {
  using E = Element<Leaf>;
  if (const auto* chord = element.template get_if<typename E::Chord>()) return chord->chord;
  auto first_of = [](const std::vector<E>& members) -> const Leaf& {
    if (members.empty()) throw Failure("No first element on empty list");
    return first_chord(members.front());
  };
  return std::visit(overloaded{
                        [](const typename E::Chord& c) -> const Leaf& { return c.chord; },
                        [&](const typename E::Turnaround& g) -> const Leaf& { return first_of(g.members); },
                        [](const typename E::TwoFive& g) -> const Leaf& { return first_chord(g.two); },
                        [&](const typename E::DominantChain& g) -> const Leaf& { return first_of(g.members); },
                        [](const typename E::PassingChord& g) -> const Leaf& { return first_chord(g.passing); },
                    },
                    element.node());
}

template <typename Leaf>
const Leaf& last_chord(const Element<Leaf>& element) {
  using E = Element<Leaf>;
  if (const auto* chord = element.template get_if<typename E::Chord>()) return chord->chord;
  auto last_of = [](const std::vector<E>& members) -> const Leaf& {
    if (members.empty()) throw Failure("No last element on empty list");
    return last_chord(members.back());
  };
  return std::visit(overloaded{
                        [](const typename E::Chord& c) -> const Leaf& { return c.chord; },
                        [&](const typename E::Turnaround& g) -> const Leaf& { return last_of(g.members); },
                        [](const typename E::TwoFive& g) -> const Leaf& { return last_chord(g.five); },
                        [&](const typename E::DominantChain& g) -> const Leaf& { return last_of(g.members); },
                        [](const typename E::PassingChord& g) -> const Leaf& { return last_chord(g.target); },
                    },
                    element.node());
}

// Calls visit on every chord of the element, in time order.
template <typename Leaf, typename Visit>
void for_each_chord(const Element<Leaf>& element, Visit&& visit) {
  using E = Element<Leaf>;
  auto each = [&](const std::vector<E>& members) {
    for (const E& member : members) for_each_chord(member, visit);
  };
  std::visit(overloaded{
                 [&](const typename E::Chord& c) { visit(c.chord); },
                 [&](const typename E::Turnaround& g) { each(g.members); },
                 [&](const typename E::TwoFive& g) {
                   for_each_chord(g.two, visit);
                   for_each_chord(g.five, visit);
                 },
                 [&](const typename E::DominantChain& g) { each(g.members); },
                 [&](const typename E::PassingChord& g) {
                   for_each_chord(g.passing, visit);
                   for_each_chord(g.target, visit);
                 },
             },
             element.node());
}

}  // namespace sorvo
