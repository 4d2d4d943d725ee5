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
#include <vector>

#include "keys/chord_class.h"

namespace sorvo::keys {

// The class of an element in one candidate, never Unclassified.
struct CandidateClass {
  std::uint8_t candidate;  // index among the candidates
  ChordClass chord_class;
  friend bool operator==(const CandidateClass&, const CandidateClass&) = default;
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

  // Appends an element, given the candidates that classify it and its class
  // in each (throws std::invalid_argument unless they come in candidate
  // order, each once, none Unclassified).
  void add_element(std::span<const CandidateClass> classes) {
    std::size_t next = 0;  // the least candidate that may come next
    for (const CandidateClass& c : classes) {
      if (c.candidate < next || c.candidate >= candidate_count_ || c.chord_class == ChordClass::Unclassified) {
        throw std::invalid_argument("ClassTable: candidates out of order, unknown or Unclassified");
      }
      next = c.candidate + std::size_t{1};
    }
    entries_.insert(entries_.end(), classes.begin(), classes.end());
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
