#include "keys/least_cost_partition.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace sorvo::keys {

namespace {

// Every cost, bonus and penalty is a whole number, so every sum below is exact
// as long as magnitudes stay under 2^53, that is for charts of under about
// nine million elements. A region's cost taken as a difference of running
// sums is then bit for bit its own sum, and regrouping a sum changes nothing.

constexpr double infinity = std::numeric_limits<double>::infinity();

bool is_tonic_or_diatonic(ChordClass c) {
  return c == ChordClass::Tonic || c == ChordClass::Diatonic;
}

// What a region starting at `start` comes on top of: the best division of the
// elements before it plus one cut, or nothing at the chart's start.
double cost_before(const std::vector<double>& totals, std::size_t start) {
  return start == 0 ? 0.0 : totals[start - 1] + region_penalty;
}

// The cheapest of some starts of regions, offered in chart order; the
// earliest wins among equal offsets. None yet: an infinite offset.
struct CheapestStart {
  std::size_t index = 0;
  double offset = infinity;

  bool empty() const { return offset == infinity; }
  // `later` is one start, or the cheapest of some, after every one offered so far.
  void offer(const CheapestStart& later) {
    if (later.offset < offset) *this = later;
  }
};

struct RegionEnd {
  std::size_t start;
  double total;  // cost_before(start) plus the region's cost
};

// The cheapest region of one key ending at each element in turn.
//
// A region i..k costs S(k) - S'(i), with S(k) the running sum of the class
// costs through element k plus the bonus for each resolution onto elements up
// to k, and S'(i) the same sum through element i - 1 plus the bonus for a
// resolution onto i (which lies outside the region). Together with what
// comes before it, the region's total is S(k) plus an offset that depends on
// the start only: cost_before(i) - S'(i). The cheapest region ending at k is
// thus the admissible start of least offset.
//
// The key admits the region exactly when it holds a Tonic and no Unclassified
// element and, in a major key, follows the borrowed-chord rule. The starts
// that pass these tests for some end form a stretch that only grows at its
// far side until it is emptied:
//   - An Unclassified element ends every region through it: the key skips it
//     and starts afresh after it, its sums too.
//   - A start joins the stretch when a Tonic comes at or after it.
//   - In a major key, a start is allowed when the first Tonic, Diatonic or
//     Borrowed element at or after it is a Tonic or Diatonic; until then it
//     is undecided. A run of non-borrowed elements that ends on a Borrowed
//     element without holding a Tonic or Diatonic one empties the stretch:
//     no region reaches across it. And the end's own run so far must hold a
//     Tonic or Diatonic element (a Borrowed end has an empty run).
// So each key keeps the cheapest start of three groups, earliest to latest:
// the stretch, the allowed starts waiting for a Tonic, and the undecided
// starts of the current run. A group passes on its cheapest start when the
// next one takes it over, with no list of starts kept at all.
class KeyRegionEnds {
 public:
  explicit KeyRegionEnds(Mode mode) : mode_(mode) {}

  // Moves the end to element `end`, of class `c`, further than the last
  // call; the elements skipped in between are Unclassified in the key, and
  // so is no `c`. `cost_before_end` is what a region starting at the end
  // comes on top of. Empty when the key admits no region ending there.
  std::optional<RegionEnd> cheapest_ending_at(std::size_t end, ChordClass c, double cost_before_end) {
    if (end != next_end_) *this = KeyRegionEnds(mode_);
    next_end_ = end + 1;
    if (previous_is_dominant_ && c == ChordClass::Tonic) running_sum_ += resolution_bonus;
    previous_is_dominant_ = c == ChordClass::Dominant;
    const CheapestStart here{end, cost_before_end - running_sum_};
    running_sum_ += cost(c);

    if (mode_ == Mode::Major) {
      follow_borrowed_rule(here, c);
    } else {
      waiting_.offer(here);
    }
    if (c == ChordClass::Tonic) {
      stretch_.offer(waiting_);
      waiting_ = {};
    }
    if (stretch_.empty() || (mode_ == Mode::Major && !run_holds_tonic_or_diatonic_)) return std::nullopt;
    return RegionEnd{stretch_.index, running_sum_ + stretch_.offset};
  }

 private:
  void follow_borrowed_rule(const CheapestStart& here, ChordClass c) {
    if (c == ChordClass::Borrowed) {
      // The run is over; undecided starts in it are never allowed, and when
      // there are some without a Tonic or Diatonic after them, the whole run
      // lacks one.
      if (!undecided_.empty() && !run_holds_tonic_or_diatonic_) stretch_ = waiting_ = {};
      undecided_ = {};
      run_holds_tonic_or_diatonic_ = false;
      return;
    }
    undecided_.offer(here);
    if (is_tonic_or_diatonic(c)) {
      run_holds_tonic_or_diatonic_ = true;
      waiting_.offer(undecided_);
      undecided_ = {};
    }
  }

  Mode mode_;
  std::size_t next_end_ = 0;  // where the key goes on without starting afresh
  double running_sum_ = 0.0;  // S(end) since the key last started afresh
  bool previous_is_dominant_ = false;
  bool run_holds_tonic_or_diatonic_ = false;  // the end's run of non-borrowed elements, major keys
  CheapestStart stretch_;    // the admissible starts
  CheapestStart waiting_;    // allowed starts after the last Tonic
  CheapestStart undecided_;  // starts of the current run after its last Tonic or Diatonic, major keys
};

// The last region of the best division of the elements up to some end.
struct LastRegion {
  std::size_t start;
  std::optional<std::size_t> candidate;
};

// The same kept in eight bytes, for there is one per element: charts are far
// shorter than 2^32 elements (see above), and there are 24 candidates.
class StoredLastRegion {
 public:
  explicit StoredLastRegion(const LastRegion& region)
      : start_(static_cast<std::uint32_t>(region.start)),
        candidate_(region.candidate ? static_cast<std::int8_t>(*region.candidate) : none) {}
  std::size_t start() const { return start_; }
  std::optional<std::size_t> candidate() const {
    if (candidate_ == none) return std::nullopt;
    return static_cast<std::size_t>(candidate_);
  }

 private:
  static constexpr std::int8_t none = -1;
  std::uint32_t start_;
  std::int8_t candidate_;
};

std::vector<DivisionRegion> regions_back_from_the_end(const std::vector<StoredLastRegion>& last_regions,
                                                      const std::vector<double>& totals) {
  std::vector<DivisionRegion> regions;
  for (std::size_t end = last_regions.size(); end > 0;) {
    const StoredLastRegion& last = last_regions[end - 1];
    regions.push_back({last.start(), last.candidate(), totals[end - 1]});
    end = last.start();
  }
  std::ranges::reverse(regions);
  return regions;
}

}  // namespace

std::vector<DivisionRegion> least_cost_partition(std::span<const Mode> modes, const ClassTable& classes) {
  if (modes.size() != classes.candidate_count()) {
    throw std::invalid_argument("least_cost_partition: not one mode per candidate");
  }
  const std::size_t n = classes.element_count();
  std::vector<KeyRegionEnds> keys(modes.begin(), modes.end());
  std::vector<double> totals;  // totals[k]: least cost of the elements 0 .. k
  std::vector<StoredLastRegion> last_regions;
  totals.reserve(n);
  last_regions.reserve(n);

  for (std::size_t end = 0; end < n; ++end) {
    const double cost_before_end = cost_before(totals, end);
    // Strict comparisons, keys in tie order: the earliest start wins equal
    // totals, then the earliest key. A key that leaves the element
    // Unclassified has no region ending there.
    LastRegion best{end, std::nullopt};
    double best_total = infinity;
    bool admitted_alone = false;  // a key admits a lone element exactly when it is the key's Tonic
    for (const auto& [c, chord_class] : classes.of_element(end)) {
      admitted_alone = admitted_alone || chord_class == ChordClass::Tonic;
      const std::optional<RegionEnd> region = keys[c].cheapest_ending_at(end, chord_class, cost_before_end);
      if (region && (region->total < best_total || (region->total == best_total && region->start < best.start))) {
        best = {region->start, c};
        best_total = region->total;
      }
    }
    // The fallback region starts latest, so it wins only when strictly cheaper.
    if (!admitted_alone && lone_element_cost + cost_before_end < best_total) {
      best = {end, std::nullopt};
      best_total = lone_element_cost + cost_before_end;
    }
    totals.push_back(best_total);
    last_regions.emplace_back(best);
  }
  return regions_back_from_the_end(last_regions, totals);
}

}  // namespace sorvo::keys
