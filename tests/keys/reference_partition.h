// The least-cost division into key regions computed the direct way, with a
// triangular table per candidate key holding the cost of every stretch of
// elements, and a table of the cheapest key of every stretch. Quadratic in
// time and memory: the tests hold the fast division to it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "keys/chord_class.h"
#include "keys/key_region.h"

namespace sorvo::keys::reference {


// Cell (i, l) describes the stretch of elements i .. i + l.
template <typename T>
class TriangularTable {
 public:
  // Fills the table row by row, each row from l = 0 upward, with
  // cell(i, l) = fill(i, l, table); fill may read any cell already filled.
  template <typename Fill>
  static TriangularTable tabulate(std::size_t n, Fill fill) {
    TriangularTable table(n);
    table.cells_.reserve(n * (n + 1) / 2);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t l = 0; l < n - i; ++l) {
        table.cells_.push_back(fill(i, l, std::as_const(table)));
      }
    }
    return table;
  }

  std::size_t size() const { return n_; }  // the number of rows (elements)
  T at(std::size_t i, std::size_t l) const { return cells_[row_start(i) + l]; }

 private:
  explicit TriangularTable(std::size_t n) : n_(n) {}
  // Rows 0 .. i - 1 hold n + (n - 1) + ... + (n - i + 1) cells.
  std::size_t row_start(std::size_t i) const { return i * (2 * n_ + 1 - i) / 2; }

  std::size_t n_;
  std::vector<T> cells_;  // rows one after another
};

// Per stretch of the class array:
TriangularTable<double> class_cost_sums(const ClassArray& a);
TriangularTable<bool> holds_tonic(const ClassArray& a);
TriangularTable<bool> all_classified(const ClassArray& a);
TriangularTable<bool> holds_tonic_or_diatonic(const ClassArray& a);
TriangularTable<int> resolution_steps(const ClassArray& a);  // Dominant -> Tonic
// The borrowed-chord rule: neither end is Borrowed and every run of
// non-Borrowed elements holds a Tonic or Diatonic one.
TriangularTable<bool> borrowed_rule_holds(const ClassArray& a);
// Cost of each stretch as a region of a major (minor) key: +infinity where
// the key does not admit it, else the class costs plus the resolution bonus.
TriangularTable<double> major_costs(const ClassArray& a);
TriangularTable<double> minor_costs(const ClassArray& a);

// The cheapest candidate of a stretch, by its index among the candidates;
// none for a lone element that no candidate admits (it then costs
// lone_element_cost), and for a longer stretch that none admits (+infinity).
struct KeyCost {
  double cost;
  std::optional<std::size_t> candidate;
};
// The best end of the division of elements 0 .. k: its last region starts at
// `start` in `candidate`, and the division costs `total`.
struct Choice {
  std::size_t start;
  std::optional<std::size_t> candidate;
  double total;
};

// One cost table per candidate, in tie order, from their class arrays
// (`minor` tells which use the minor rules).
std::vector<Choice> best_divisions(std::span<const std::pair<bool, ClassArray>> candidates);
// The regions (first element, candidate) of the best division, in order.
std::vector<std::pair<std::size_t, std::optional<std::size_t>>> best_division(
    std::span<const std::pair<bool, ClassArray>> candidates);

}  // namespace sorvo::keys::reference
