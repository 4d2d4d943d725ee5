/*
 * Builds the quadratic reference for dividing a class array into key regions. Per-stretch folds
 * (cost sums, tonic presence, classification, Dominant-to-Tonic resolutions, the borrowed-chord
 * rule) are tabulated per stretch and combined into admissibility tables for major and minor keys.
 * Admissible stretches are priced, and the rest cost infinity. best_divisions then runs a dynamic
 * program over the end element, taking the cheapest candidate for each last region. best_division
 * walks those choices back into an ordered list of regions.
 */
#include "reference_partition.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace sorvo::keys::reference {
namespace {

// Marks a stretch that a key does not admit, and stays infinite through any sum it enters.
constexpr double infinity = std::numeric_limits<double>::infinity();

// A table whose row i runs a fold over a[i], a[i + 1], ...: cell (i, 0) is
// single(a[i]) and cell (i, l) joins cell (i, l - 1) with single(a[i + l]).
template <typename T, typename Single, typename Join>
TriangularTable<T> running(const ClassArray& a, Single single, Join join) {
  // Row i has a.size() - i cells, so i + l never passes the last element; the fill reads only cell
  // (i, l - 1) of the same row, which tabulate has already filled.
  return TriangularTable<T>::tabulate(a.size(), [&](std::size_t i, std::size_t l, const auto& t) {
    return l == 0 ? T(single(a[i])) : T(join(t.at(i, l - 1), single(a[i + l])));
  });
}

// A cell-wise AND: only x's size sets the shape, so both tables must come from the same array.
TriangularTable<bool> both(const TriangularTable<bool>& x, const TriangularTable<bool>& y) {
  return TriangularTable<bool>::tabulate(x.size(), [&](std::size_t i, std::size_t l, const auto&) {
    return x.at(i, l) && y.at(i, l);
  });
}

// Each admissible stretch costs its class cost sum plus resolution_bonus per Dominant-to-Tonic
// step; in the tests a stretch with sum -17 and one step costs -1'000'017.
TriangularTable<double> priced(const TriangularTable<bool>& admissible, const ClassArray& a) {
  const TriangularTable<double> sums = class_cost_sums(a);
  const TriangularTable<int> steps = resolution_steps(a);
  return TriangularTable<double>::tabulate(a.size(), [&](std::size_t i, std::size_t l, const auto&) {
    return admissible.at(i, l) ? sums.at(i, l) + static_cast<double>(steps.at(i, l)) * resolution_bonus
                               : infinity;
  });
}

bool switches_borrowed(ChordClass a, ChordClass b) {
  return (a == ChordClass::Borrowed) != (b == ChordClass::Borrowed);
}

// last[i]: the last k < i where a[k] and a[k + 1] switch between borrowed
// and not borrowed, or -1.
std::vector<std::ptrdiff_t> last_borrowed_switch(const ClassArray& a) {
  std::vector<std::ptrdiff_t> last(a.size());
  std::ptrdiff_t found = -1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // last[i] is written before the pair (i, i + 1) is checked, so it only sees switches strictly
    // before i; for Tonic, Borrowed, Tonic this gives -1, 0, 1.
    last[i] = found;
    if (i + 1 < a.size() && switches_borrowed(a[i], a[i + 1])) found = static_cast<std::ptrdiff_t>(i);
  }
  return last;
}

// A minor region only needs a Tonic somewhere and no Unclassified element; the major rules add the
// borrowed-chord rule on top.
TriangularTable<bool> admissible_in_minor(const ClassArray& a) {
  return both(holds_tonic(a), all_classified(a));
}

TriangularTable<bool> admissible_in_major(const ClassArray& a) {
  return both(admissible_in_minor(a), borrowed_rule_holds(a));
}

}  // namespace

TriangularTable<double> class_cost_sums(const ClassArray& a) {
  return running<double>(a, cost, std::plus<>());
}

TriangularTable<bool> holds_tonic(const ClassArray& a) {
  return running<bool>(a, [](ChordClass c) { return c == ChordClass::Tonic; }, std::logical_or<>());
}

TriangularTable<bool> all_classified(const ClassArray& a) {
  return running<bool>(a, [](ChordClass c) { return c != ChordClass::Unclassified; },
                       std::logical_and<>());
}

TriangularTable<bool> holds_tonic_or_diatonic(const ClassArray& a) {
  return running<bool>(
      a, [](ChordClass c) { return c == ChordClass::Tonic || c == ChordClass::Diatonic; },
      std::logical_or<>());
}

TriangularTable<int> resolution_steps(const ClassArray& a) {
  return TriangularTable<int>::tabulate(a.size(), [&](std::size_t i, std::size_t l, const auto& t) {
    // A lone element holds no pair; each extension adds one when its new last pair is Dominant
    // then Tonic, so Dominant, Tonic, Dominant, Tonic counts 2.
    if (l == 0) return 0;
    const bool resolves = a[i + l - 1] == ChordClass::Dominant && a[i + l] == ChordClass::Tonic;
    return t.at(i, l - 1) + (resolves ? 1 : 0);
  });
}

// Each switch between borrowed and not borrowed ends a run; a stretch whose
// last run is not borrowed is accepted when the stretch up to the run before
// (which must then end on a non-borrowed element) is, and the last run holds a
// diatonic chord.
TriangularTable<bool> borrowed_rule_holds(const ClassArray& a) {
  const TriangularTable<bool> diatonic = holds_tonic_or_diatonic(a);
  const std::vector<std::ptrdiff_t> last = last_borrowed_switch(a);
  return TriangularTable<bool>::tabulate(a.size(), [&](std::size_t i, std::size_t l, const auto& m) {
    const std::size_t j = i + l;
    const auto start = static_cast<std::ptrdiff_t>(i);
    if (a[i] == ChordClass::Borrowed) return false;
    // No switch lies inside i .. j, so, with a[i] not borrowed, the whole stretch is one
    // non-borrowed run.
    if (last[j] < start) return diatonic.at(i, l);
    const auto k = static_cast<std::size_t>(last[j]);
    // Exactly one switch lies inside the stretch, at k: a non-borrowed run, then a borrowed one,
    // so the stretch ends borrowed.
    if (last[k] < start) return false;
    // If the last run is borrowed, a[last[k]] is borrowed too and m is false there. Otherwise a[k]
    // is Borrowed, so diatonic over k .. j counts only the last run. For Tonic, Borrowed, Tonic,
    // both m(0, 0) and diatonic(1, 1) hold.
    return m.at(i, static_cast<std::size_t>(last[k]) - i) && diatonic.at(k, j - k);
  });
}

TriangularTable<double> major_costs(const ClassArray& a) { return priced(admissible_in_major(a), a); }

TriangularTable<double> minor_costs(const ClassArray& a) { return priced(admissible_in_minor(a), a); }

std::vector<Choice> best_divisions(std::span<const std::pair<bool, ClassArray>> candidates) {
  std::vector<TriangularTable<double>> tables;
  for (const auto& [minor, classes] : candidates) {
    tables.push_back(minor ? minor_costs(classes) : major_costs(classes));
  }
  // All candidates classify the same elements, so the first array's length sets n; with no
  // candidates there are no choices.
  const std::size_t n = candidates.empty() ? 0 : candidates.front().second.size();
  const auto cheapest = [&](std::size_t i, std::size_t l) {
    KeyCost best{infinity, std::nullopt};
    for (std::size_t c = 0; c < tables.size(); ++c) {
      // Strict < keeps the earliest candidate on a tie.
      if (tables[c].at(i, l) < best.cost) best = {tables[c].at(i, l), c};
    }
    if (l == 0 && best.cost == infinity) best.cost = lone_element_cost;
    return best;
  };
  std::vector<Choice> choices;
  for (std::size_t k = 0; k < n; ++k) {
    const KeyCost whole = cheapest(0, k);
    Choice best{0, whole.candidate, whole.cost};
    // choices[k] is either one region 0 .. k with no penalty, or the best division of 0 .. i - 1
    // plus a last region i .. k and one region_penalty; a tie keeps the smaller start.
    for (std::size_t i = 1; i <= k; ++i) {
      const KeyCost last = cheapest(i, k - i);
      const double total = (last.cost + choices[i - 1].total) + region_penalty;
      if (total < best.total) best = {i, last.candidate, total};
    }
    choices.push_back(best);
  }
  return choices;
}

std::vector<std::pair<std::size_t, std::optional<std::size_t>>> best_division(
    std::span<const std::pair<bool, ClassArray>> candidates) {
  const std::vector<Choice> choices = best_divisions(candidates);
  std::vector<std::pair<std::size_t, std::optional<std::size_t>>> regions;
  // Follows start links back from the last element: for starts 0, 0, 2 it takes the region at 2,
  // then the one at 0, then stops; reversing puts them in order.
  for (std::size_t end = choices.size(); end > 0;) {
    const Choice& last = choices[end - 1];
    regions.emplace_back(last.start, last.candidate);
    end = last.start;
  }
  std::ranges::reverse(regions);
  return regions;
}

}  // namespace sorvo::keys::reference
