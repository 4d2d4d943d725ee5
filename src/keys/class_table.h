// The classes of a chart's elements in the candidate keys. An element is
// Unclassified in most candidates, and no region of a key holds an element
// the key leaves Unclassified: the table lists, element by element, only the
// candidates that classify it, in candidate order, in one flat array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "keys/chord_class.h"

namespace sorvo::keys {

// The class of an element in one candidate, never Unclassified.
struct CandidateClass {
  std::uint8_t candidate;  // index among the candidates
  ChordClass chord_class;
  friend bool operator==(const CandidateClass&, const CandidateClass&) = default;
};

// The candidates that classify one element, in candidate order, each with
// the element's class in it. Checked once when made, so that a chart's table
// can take the same row for many elements at the cost of a copy.
class ClassRow {
 public:
  ClassRow() = default;
  // Throws std::invalid_argument unless the candidates come in order, each
  // once, and none leaves the element Unclassified.
  explicit ClassRow(std::vector<CandidateClass> classes) : classes_(std::move(classes)) {
    for (const CandidateClass& c : classes_) {
      if (c.candidate < candidates_spanned_ || c.chord_class == ChordClass::Unclassified) {
        throw std::invalid_argument("ClassRow: candidates out of order or Unclassified");
      }
      candidates_spanned_ = c.candidate + std::size_t{1};
    }
  }

  std::span<const CandidateClass> classes() const { return classes_; }
  // One more than the last candidate's index, 0 for an empty row.
  std::size_t candidates_spanned() const { return candidates_spanned_; }

 private:
  std::vector<CandidateClass> classes_;
  std::size_t candidates_spanned_ = 0;
};

class ClassTable {
 public:
  static constexpr std::size_t max_candidates = std::numeric_limits<std::uint8_t>::max() + 1;

  // An empty table over `candidate_count` candidates (throws
  // std::invalid_argument when there are more than max_candidates).
  explicit ClassTable(std::size_t candidate_count) : candidate_count_(candidate_count) {
    if (candidate_count > max_candidates) throw std::invalid_argument("ClassTable: too many candidates");
  }

  void reserve(std::size_t elements, std::size_t entries) {
    element_ends_.reserve(elements);
    entries_.reserve(entries);
  }

  // Appends an element with its row (throws std::invalid_argument when the
  // row names a candidate beyond the table's).
  void add_element(const ClassRow& row) {
    if (row.candidates_spanned() > candidate_count_) throw std::invalid_argument("ClassTable: unknown candidate");
    entries_.insert(entries_.end(), row.classes().begin(), row.classes().end());
    element_ends_.push_back(static_cast<std::uint32_t>(entries_.size()));
  }

  std::size_t candidate_count() const { return candidate_count_; }
  std::size_t element_count() const { return element_ends_.size(); }

  // The candidates that classify the element, in candidate order.
  std::span<const CandidateClass> of_element(std::size_t element) const {
    const std::size_t begin = element == 0 ? 0 : element_ends_[element - 1];
    return std::span<const CandidateClass>(entries_).subspan(begin, element_ends_[element] - begin);
  }

 private:
  std::size_t candidate_count_;
  std::vector<CandidateClass> entries_;
  std::vector<std::uint32_t> element_ends_;  // one past each element's last entry
};

}  // namespace sorvo::keys
