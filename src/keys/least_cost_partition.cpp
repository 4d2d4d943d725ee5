#include "keys/least_cost_partition.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <limits>
#include <stdexcept>

namespace sorvo::keys {

namespace {

// Every cost, bonus and penalty is a whole number, so every sum below is exact
// as long as magnitudes stay under 2^53, that is for charts of under about
// nine million elements. A region's cost taken as a difference of prefix sums
// is then bit for bit its running sum, and regrouping a sum changes nothing.

bool is_tonic_or_diatonic(ChordClass c) {
  return c == ChordClass::Tonic || c == ChordClass::Diatonic;
}

// The class cost, with 0 for Unclassified: no admitted region holds one, so
// the prefix sums leave it out.
double prefix_cost(ChordClass c) { return c == ChordClass::Unclassified ? 0.0 : cost(c); }

// Element k is a Tonic reached from a Dominant just before it.
bool resolves_at(const ClassArray& a, std::size_t k) {
  return k > 0 && k < a.size() && a[k - 1] == ChordClass::Dominant && a[k] == ChordClass::Tonic;
}

// The starts that the borrowed-chord rule allows for some end: elements that
// are not Borrowed and have a Tonic or Diatonic element at or after them in
// their run of non-borrowed elements.
std::vector<bool> borrowed_rule_starts(const ClassArray& a) {
  std::vector<bool> allowed(a.size());
  bool diatonic_ahead = false;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] == ChordClass::Borrowed) {
      diatonic_ahead = false;
    } else if (is_tonic_or_diatonic(a[i])) {
      diatonic_ahead = true;
    }
    allowed[i] = diatonic_ahead;
  }
  return allowed;
}

// What a region starting at `start` comes on top of: the best division of the
// elements before it plus one cut, or nothing at the chart's start.
double cost_before(const std::vector<double>& totals, std::size_t start) {
  return start == 0 ? 0.0 : totals[start - 1] + region_penalty;
}

struct RegionEnd {
  std::size_t start;
  double total;  // cost_before(start) plus the region's cost
};

// The cheapest region of one key ending at each element in turn.
//
// A region i..k costs C(k + 1) - C(i) + bonus * (R(k) - R(i)), with C(j) the
// sum of the class costs before element j and R(j) the number of resolutions
// onto elements 1..j. Together with what comes before it, its total splits
// into a part that depends on the end only and an offset that depends on the
// start only: cost_before(i) - C(i) - bonus * R(i).
//
// The key admits the region exactly when
//   - i comes after the last Unclassified element up to k,
//   - i is at or before the last Tonic up to k,
// and, in a major key,
//   - k is not Borrowed and its run of non-borrowed elements so far holds a
//     Tonic or Diatonic element,
//   - i is an allowed start (see borrowed_rule_starts), and
//   - i comes after every finished run of non-borrowed elements before k's
//     run that holds no Tonic or Diatonic element.
// The conditions on i alone are checked once per start; the others bound i to
// a window whose ends never move back as k grows. A deque holds the window's
// starts by increasing offset, the earliest first among equal offsets, so its
// front is the cheapest start, the earliest on ties.
class KeyRegionEnds {
 public:
  explicit KeyRegionEnds(const CandidateKey& key)
      : classes_(key.classes),
        major_(key.mode == Mode::Major),
        allowed_starts_(major_ ? borrowed_rule_starts(classes_) : std::vector<bool>()) {}

  // Moves the end to element `end`, one further than the last call (the first
  // call is for element 0). `totals` holds the best totals of the elements
  // before it. Empty when the key admits no region ending there.
  std::optional<RegionEnd> cheapest_ending_at(std::size_t end, const std::vector<double>& totals) {
    extend_to(end);
    if (last_tonic_ < 0) return std::nullopt;
    add_starts_through(static_cast<std::size_t>(last_tonic_), totals);
    if (major_ && (classes_[end] == ChordClass::Borrowed || !run_holds_diatonic_)) {
      return std::nullopt;
    }
    const std::ptrdiff_t first = std::max(last_unclassified_, major_ ? last_bad_run_end_ : -1) + 1;
    while (!starts_.empty() && static_cast<std::ptrdiff_t>(starts_.front().index) < first) {
      starts_.pop_front();
    }
    if (starts_.empty()) return std::nullopt;
    const double end_part = sum_through_end_ + resolution_bonus * resolutions_through_end_;
    return RegionEnd{starts_.front().index, end_part + starts_.front().offset};
  }

 private:
  struct Start {
    std::size_t index;
    double offset;
  };

  void extend_to(std::size_t end) {
    const ChordClass c = classes_[end];
    sum_through_end_ += prefix_cost(c);
    if (resolves_at(classes_, end)) resolutions_through_end_ += 1.0;
    const auto here = static_cast<std::ptrdiff_t>(end);
    if (c == ChordClass::Unclassified) last_unclassified_ = here;
    if (c == ChordClass::Tonic) last_tonic_ = here;
    if (c == ChordClass::Borrowed) {
      const bool run_ends = end > 0 && classes_[end - 1] != ChordClass::Borrowed;
      if (run_ends && !run_holds_diatonic_) last_bad_run_end_ = here - 1;
      run_holds_diatonic_ = false;
    } else if (is_tonic_or_diatonic(c)) {
      run_holds_diatonic_ = true;
    }
  }

  void add_starts_through(std::size_t last, const std::vector<double>& totals) {
    for (; next_start_ <= last; ++next_start_) {
      const std::size_t i = next_start_;
      if (!major_ || allowed_starts_[i]) {
        const double offset =
            cost_before(totals, i) - sum_before_start_ - resolution_bonus * resolutions_before_start_;
        while (!starts_.empty() && starts_.back().offset > offset) starts_.pop_back();
        starts_.push_back({i, offset});
      }
      sum_before_start_ += prefix_cost(classes_[i]);
      if (resolves_at(classes_, i + 1)) resolutions_before_start_ += 1.0;
    }
  }

  const ClassArray& classes_;
  bool major_;
  std::vector<bool> allowed_starts_;  // major keys only

  // The end side: C(end + 1), R(end) and what the admissible starts hang on.
  double sum_through_end_ = 0.0;
  double resolutions_through_end_ = 0.0;
  std::ptrdiff_t last_unclassified_ = -1;
  std::ptrdiff_t last_tonic_ = -1;
  std::ptrdiff_t last_bad_run_end_ = -1;  // of a run without Tonic or Diatonic
  bool run_holds_diatonic_ = false;       // the current run of non-borrowed elements

  // The start side: the next start to enter the window, C and R before it.
  std::size_t next_start_ = 0;
  double sum_before_start_ = 0.0;
  double resolutions_before_start_ = 0.0;
  std::deque<Start> starts_;
};

// The last region of the best division of the elements up to some end.
struct LastRegion {
  std::size_t start;
  std::optional<std::size_t> candidate;
};

}  // namespace

std::vector<DivisionRegion> least_cost_partition(std::span<const CandidateKey> candidates) {
  const std::size_t n = candidates.empty() ? 0 : candidates.front().classes.size();
  if (std::ranges::any_of(candidates, [n](const CandidateKey& k) { return k.classes.size() != n; })) {
    throw std::invalid_argument("least_cost_partition: class arrays of different lengths");
  }
  std::vector<KeyRegionEnds> keys(candidates.begin(), candidates.end());
  std::vector<double> totals;  // totals[k]: least cost of the elements 0 .. k
  std::vector<LastRegion> last_regions;
  totals.reserve(n);
  last_regions.reserve(n);

  for (std::size_t end = 0; end < n; ++end) {
    // Strict comparisons, keys in tie order: the earliest start wins equal
    // totals, then the earliest key.
    LastRegion best{end, std::nullopt};
    double best_total = std::numeric_limits<double>::infinity();
    bool admitted_alone = false;
    for (std::size_t c = 0; c < keys.size(); ++c) {
      // A key admits a lone element exactly when it is the key's Tonic.
      admitted_alone = admitted_alone || candidates[c].classes[end] == ChordClass::Tonic;
      const std::optional<RegionEnd> region = keys[c].cheapest_ending_at(end, totals);
      if (!region) continue;
      if (region->total < best_total ||
          (region->total == best_total && region->start < best.start)) {
        best = {region->start, c};
        best_total = region->total;
      }
    }
    // The fallback region starts latest, so it wins only when strictly cheaper.
    if (!admitted_alone) {
      const double alone = lone_element_cost + cost_before(totals, end);
      if (alone < best_total) {
        best = {end, std::nullopt};
        best_total = alone;
      }
    }
    totals.push_back(best_total);
    last_regions.push_back(best);
  }

  std::vector<DivisionRegion> regions;
  for (std::size_t end = n; end > 0;) {
    const LastRegion& last = last_regions[end - 1];
    regions.push_back({last.start, last.candidate, totals[end - 1]});
    end = last.start;
  }
  std::ranges::reverse(regions);
  return regions;
}

}  // namespace sorvo::keys
