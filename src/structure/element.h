// The element tree: a chart's chords, some of them grouped into progression
// patterns. A group is one of four patterns, and its type says what it holds:
//   - a turnaround: four chords of equal duration;
//   - a II-V pair: a II chord, and a V that is a chord or a dominant reaching
//     its target through a passing chord;
//   - a chain of dominants: a first dominant, alone or as the V of a II-V,
//     then one or more dominants each alone, as the V of a II-V, or reaching
//     its target through a passing chord;
//   - a passing-chord pair: a dominant seventh a semitone above its target,
//     and the target.
// The leaf type is the per-chord record: a timed chord while the chart is
// analysed, and a labelled chord after annotation, whose tree mirrors the
// analysed one case for case.
#pragma once

#include <array>
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "theory/visitor.h"

namespace sorvo {
namespace element {

// A chord or a group held by an immutable, shared handle: a list of
// elements costs a pointer per element however large its groups, and copies
// share what they hold.
template <typename Held>
class Shared {
 public:
  Shared(Held held)  // NOLINT: what is held converts to its handle
      : held_(std::make_shared<const Held>(std::move(held))) {}
  const Held& operator*() const { return *held_; }

 private:
  std::shared_ptr<const Held> held_;
};

// A chord, or one of the groups listed: each place in the tree is one of
// these with the cases it can hold.
template <typename Leaf, typename... Groups>
class OneOf {
 public:
  template <typename Case>
    requires(std::same_as<Case, Leaf> || (std::same_as<Case, Groups> || ...))
  OneOf(Case held)  // NOLINT: every case converts to the place that holds it
      : case_(Shared<Case>(std::move(held))) {}

  // Calls visitor with the chord or the group held.
  template <typename Visitor>
  decltype(auto) visit(Visitor&& visitor) const {
    return std::visit([&](const auto& held) -> decltype(auto) { return visitor(*held); }, case_);
  }

  // The chord or the group held when it is a Case, else nullptr.
  template <typename Case>
  const Case* get_if() const {
    const Shared<Case>* held = std::get_if<Shared<Case>>(&case_);
    return held == nullptr ? nullptr : &**held;
  }

  bool is_chord() const { return std::holds_alternative<Shared<Leaf>>(case_); }

  // A place of that kind can hold the chord or the group held.
  template <typename Place>
  bool fits_in() const {
    return std::visit([](const auto& held) { return Place::template can_hold<std::decay_t<decltype(held)>>; }, case_);
  }

  // The chord or the group held, in a place of another kind (sharing it);
  // none when that place cannot hold it.
  template <typename Place>
  std::optional<Place> held_in() const {
    return std::visit(
        [](const auto& held) -> std::optional<Place> {
          if constexpr (Place::template can_hold<std::decay_t<decltype(held)>>) {
            return Place(held);
          } else {
            return std::nullopt;
          }
        },
        case_);
  }

 private:
  template <typename L, typename... G>
  friend class OneOf;

  template <typename Held>
  static constexpr bool can_hold =
      std::same_as<Held, Shared<Leaf>> || (std::same_as<Held, Shared<Groups>> || ...);

  template <typename Case>
  explicit OneOf(Shared<Case> held) : case_(std::move(held)) {}

  std::variant<Shared<Leaf>, Shared<Groups>...> case_;
};

template <typename Leaf>
struct PassingChord {
  Leaf passing;  // a dominant seventh a semitone above the target
  Leaf target;
};

template <typename Leaf>
using Five = OneOf<Leaf, PassingChord<Leaf>>;

template <typename Leaf>
struct TwoFive {
  Leaf two;
  Five<Leaf> five;
};

template <typename Leaf>
struct Turnaround {
  std::array<Leaf, 4> chords;  // of equal duration
};

template <typename Leaf>
using ChainHead = OneOf<Leaf, TwoFive<Leaf>>;
template <typename Leaf>
using ChainLink = OneOf<Leaf, TwoFive<Leaf>, PassingChord<Leaf>>;

template <typename Leaf>
struct DominantChain {
  ChainHead<Leaf> head;
  std::vector<ChainLink<Leaf>> links;  // one or more, in time order
};

}  // namespace element

// Any element of a chart: a chord or any group.
template <typename Leaf>
using Element = element::OneOf<Leaf, element::Turnaround<Leaf>, element::TwoFive<Leaf>,
                               element::DominantChain<Leaf>, element::PassingChord<Leaf>>;

namespace element {

// The names of one kind of tree's places and groups: Tree<TimedChord>::TwoFive.
template <typename Leaf>
struct Tree {
  using Turnaround = element::Turnaround<Leaf>;
  using TwoFive = element::TwoFive<Leaf>;
  using Five = element::Five<Leaf>;
  using DominantChain = element::DominantChain<Leaf>;
  using ChainHead = element::ChainHead<Leaf>;
  using ChainLink = element::ChainLink<Leaf>;
  using PassingChord = element::PassingChord<Leaf>;
};

// The chord that starts a group (a passing-chord pair starts with its passing
// chord) and the one that sounds last.
template <typename Leaf>
const Leaf& first_chord(const PassingChord<Leaf>& pair) {
  return pair.passing;
}
template <typename Leaf>
const Leaf& first_chord(const TwoFive<Leaf>& two_five) {
  return two_five.two;
}
template <typename Leaf>
const Leaf& first_chord(const Turnaround<Leaf>& turnaround) {
  return turnaround.chords.front();
}
template <typename Leaf>
const Leaf& first_chord(const DominantChain<Leaf>& chain) {
  return first_chord(chain.head);
}
template <typename Leaf, typename... Groups>
const Leaf& first_chord(const OneOf<Leaf, Groups...>& place) {
  return place.visit(overloaded{[](const Leaf& chord) -> const Leaf& { return chord; },
                                [](const auto& group) -> const Leaf& { return first_chord(group); }});
}

template <typename Leaf>
const Leaf& last_chord(const PassingChord<Leaf>& pair) {
  return pair.target;
}
template <typename Leaf>
const Leaf& last_chord(const TwoFive<Leaf>& two_five) {
  return last_chord(two_five.five);
}
template <typename Leaf>
const Leaf& last_chord(const Turnaround<Leaf>& turnaround) {
  return turnaround.chords.back();
}
template <typename Leaf>
const Leaf& last_chord(const DominantChain<Leaf>& chain) {
  return chain.links.empty() ? last_chord(chain.head) : last_chord(chain.links.back());
}
template <typename Leaf, typename... Groups>
const Leaf& last_chord(const OneOf<Leaf, Groups...>& place) {
  return place.visit(overloaded{[](const Leaf& chord) -> const Leaf& { return chord; },
                                [](const auto& group) -> const Leaf& { return last_chord(group); }});
}

// Calls visit on every chord, in time order.
template <typename Leaf, typename Visit>
void for_each_chord(const PassingChord<Leaf>& pair, Visit&& visit) {
  visit(pair.passing);
  visit(pair.target);
}
template <typename Leaf, typename Visit>
void for_each_chord(const TwoFive<Leaf>& two_five, Visit&& visit) {
  visit(two_five.two);
  for_each_chord(two_five.five, visit);
}
template <typename Leaf, typename Visit>
void for_each_chord(const Turnaround<Leaf>& turnaround, Visit&& visit) {
  for (const Leaf& chord : turnaround.chords) visit(chord);
}
template <typename Leaf, typename Visit>
void for_each_chord(const DominantChain<Leaf>& chain, Visit&& visit) {
  for_each_chord(chain.head, visit);
  for (const ChainLink<Leaf>& link : chain.links) for_each_chord(link, visit);
}
template <typename Leaf, typename... Groups, typename Visit>
void for_each_chord(const OneOf<Leaf, Groups...>& place, Visit&& visit) {
  place.visit(overloaded{[&](const Leaf& chord) { visit(chord); },
                         [&](const auto& group) { for_each_chord(group, visit); }});
}

}  // namespace element

using element::first_chord;
using element::for_each_chord;
using element::last_chord;

}  // namespace sorvo
