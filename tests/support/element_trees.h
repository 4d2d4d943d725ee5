// Test helpers: element trees built by hand from plain chord elements, and
// any tree shown as text, each group as its name and members:
// "TwoFive(Dm7@0+4,PassingChord(Ab7@4+2,G7@6+2))".
#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "structure/element.h"

namespace sorvo::testing {

// A chord or a group in the place that holds it; a test that builds a tree
// no grouping makes stops here.
template <typename Place, typename Leaf>
Place placed(const Element<Leaf>& element) {
  // `held_in` gives the element wrapped in the `Place` type, or nothing when that kind of element
  // cannot stand in `Place`.
  if (std::optional<Place> place = element.template held_in<Place>()) return *place;
  throw std::invalid_argument("this element cannot stand there");
}

template <typename Leaf>
const Leaf& chord_of(const Element<Leaf>& element) {
  // `get_if` returns a pointer only when the element is a plain chord, not a group.
  if (const Leaf* chord = element.template get_if<Leaf>()) return *chord;
  throw std::invalid_argument("this element is not a plain chord");
}

template <typename Leaf>
Element<Leaf> two_five(const Element<Leaf>& two, const Element<Leaf>& five) {
  // The II must be a plain chord, while the V goes into a `Five` place, which can hold a group, as
  // "TwoFive(Dm7@0+2,PassingChord(Ab7@2+2,G7@4+4))" in the grouping tests shows.
  return element::TwoFive<Leaf>{chord_of(two), placed<element::Five<Leaf>>(five)};
}

template <typename Leaf>
Element<Leaf> passing_chord(const Element<Leaf>& passing, const Element<Leaf>& target) {
  return element::PassingChord<Leaf>{chord_of(passing), chord_of(target)};
}

// A chain: its head, then its links.
template <typename Leaf>
Element<Leaf> dominant_chain(const std::vector<Element<Leaf>>& members) {
  // `at(0)` throws `std::out_of_range` on an empty list. The first member must fit a `ChainHead`
  // and each later one a `ChainLink`.
  element::DominantChain<Leaf> chain{placed<element::ChainHead<Leaf>>(members.at(0)), {}};
  for (std::size_t i = 1; i < members.size(); ++i) chain.links.push_back(placed<element::ChainLink<Leaf>>(members[i]));
  return chain;
}
// Brace lists cannot be deduced as a vector of elements, so this overload takes them and converts.
template <typename Leaf>
Element<Leaf> dominant_chain(std::initializer_list<Element<Leaf>> members) {
  return dominant_chain(std::vector<Element<Leaf>>(members));
}

template <typename Leaf>
Element<Leaf> turnaround(const std::vector<Element<Leaf>>& chords) {
  // `at` throws when fewer than four chords are given; chords past the fourth are ignored.
  const auto chord = [&](std::size_t i) { return chord_of(chords.at(i)); };
  return element::Turnaround<Leaf>{{chord(0), chord(1), chord(2), chord(3)}};
}
template <typename Leaf>
Element<Leaf> turnaround(std::initializer_list<Element<Leaf>> chords) {
  return turnaround(std::vector<Element<Leaf>>(chords));
}

// The tree as text, each chord shown by show.
template <typename Leaf, typename Show, typename... Groups>
std::string tree_text(const element::OneOf<Leaf, Groups...>& place, const Show& show);
// These declarations come first because the overloads call one another: a place visits into
// groups, and groups print their members through places.
template <typename Leaf, typename Show>
std::string tree_text(const element::PassingChord<Leaf>& pair, const Show& show);
template <typename Leaf, typename Show>
std::string tree_text(const element::TwoFive<Leaf>& two_five, const Show& show);
template <typename Leaf, typename Show>
std::string tree_text(const element::Turnaround<Leaf>& turnaround, const Show& show);
template <typename Leaf, typename Show>
std::string tree_text(const element::DominantChain<Leaf>& chain, const Show& show);

template <typename Leaf, typename Show>
std::string tree_text(const Leaf& chord, const Show& show) {
  // A leaf is printed by the caller's `show`, which sets the chord format for the whole tree.
  return show(chord);
}

template <typename Show, typename... Members>
std::string group_text(const std::string& name, const Show& show, const Members&... members) {
  // The fold over the comma operator appends the members in order, a comma before each after the
  // first.
  std::string text;
  ((text += (text.empty() ? "" : ",") + tree_text(members, show)), ...);
  return name + "(" + text + ")";
}

template <typename Leaf, typename Show>
std::string tree_text(const element::PassingChord<Leaf>& pair, const Show& show) {
  return group_text("PassingChord", show, pair.passing, pair.target);
}
template <typename Leaf, typename Show>
std::string tree_text(const element::TwoFive<Leaf>& two_five, const Show& show) {
  return group_text("TwoFive", show, two_five.two, two_five.five);
}
template <typename Leaf, typename Show>
std::string tree_text(const element::Turnaround<Leaf>& turnaround, const Show& show) {
  const auto& c = turnaround.chords;
  // A turnaround always holds exactly four chords, printed in order.
  return group_text("Turnaround", show, c[0], c[1], c[2], c[3]);
}
template <typename Leaf, typename Show>
std::string tree_text(const element::DominantChain<Leaf>& chain, const Show& show) {
  // The loop prints the links, because a chain's length varies; each link goes through the
  // overload for whatever it holds.
  std::string text = "DominantChain(" + tree_text(chain.head, show);
  for (const auto& link : chain.links) text += "," + tree_text(link, show);
  return text + ")";
}
template <typename Leaf, typename Show, typename... Groups>
std::string tree_text(const element::OneOf<Leaf, Groups...>& place, const Show& show) {
  // `visit` calls the `tree_text` overload that matches what the place holds, whether a plain
  // chord or a group.
  return place.visit([&](const auto& held) { return tree_text(held, show); });
}

}  // namespace sorvo::testing
