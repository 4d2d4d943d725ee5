// Labelled elements laid out flat, as the analysed chart holds them: their
// chords in time order, with arrows that name their targets by index; their
// groups, outer before inner; and a key area per key region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/analysed_chart.h"
#include "annotation/annotate.h"

namespace sorvo::analysis {

// Takes a chart's labelled elements one at a time, in time order, so that
// each can go once it is laid out.
class Flattening {
 public:
  // Lays the elements out into the given chart, whose chords, key areas
  // and groups are still empty.
  explicit Flattening(AnalysedChart chart = {}) : chart_(std::move(chart)) {}

  // The element of the key region with this index (from 0) and key.
  void add(std::size_t region, const Key& key, const AnnotatedElement& element);

  // The chart, with the chords, key areas and groups laid out so far.
  AnalysedChart take();

 private:
  // An arrow whose target (and, through a passing chord, whose passing
  // chord) is still to come: the first chord after its source that starts
  // at the time named.
  struct PendingArrow {
    std::uint32_t source;
    bool through_passing;
    bool by_fifth;
    std::int64_t target_time;
    std::int64_t passing_time;
    std::optional<std::uint32_t> target;
    std::optional<std::uint32_t> passing;
  };

  // A chord, or a group of any kind with its members.
  template <typename Place>
  void add_element(const Place& place, std::uint32_t region);
  template <typename AddMembers>
  void add_group(Group group, AddMembers add_members);
  void add_chord(const AnnotatedChord& chord, std::uint32_t region);
  void resolve_pending(std::uint32_t chord);

  AnalysedChart chart_;
  std::vector<PendingArrow> pending_;
  std::optional<std::size_t> current_region_;
};

}  // namespace sorvo::analysis
