#include "import/form_player.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "import/tune.h"

namespace sorvo::import {

namespace {

// A numbered ending: its bars, and the set of endings it belongs to.
struct EndingSpan {
  std::size_t first = 0;
  std::size_t last = 0;
  std::size_t group = 0;
};

// Endings that follow each other after one repeated passage.
struct EndingGroup {
  std::size_t start = 0;  // the first bar of the repeated passage
  int last_pass = 1;
};

// Where each repeat goes back to and which bars open an ending: read once
// from the marks, so that playing takes a fixed time per bar played.
class ScorePlan {
 public:
  explicit ScorePlan(const std::vector<FormMarks>& bars)
      : back_to(bars.size(), 0), repeat_group(bars.size()), span_at(bars.size()) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
      read_ending(bars[i], i);
      read_repeat(bars[i], i);
    }
  }

  std::vector<std::size_t> back_to;                       // for a bar closing a repeat
  std::vector<std::optional<std::size_t>> repeat_group;   // a repeat closed inside endings
  std::vector<std::optional<std::size_t>> span_at;        // the ending opened by a bar
  std::vector<EndingSpan> spans;
  std::vector<EndingGroup> groups;

 private:
  void read_ending(const FormMarks& bar, std::size_t at) {
    if (group_ && bar.ending.empty()) close_group(at);
    if (bar.ending_start) {
      if (!group_) {
        group_ = groups.size();
        group_depth_ = opens_.size();
        groups.push_back({opens_.empty() ? base_ : opens_.back(), 1});
      }
      span_at[at] = spans.size();
      spans.push_back({at, at, *group_});
    } else if (group_ && !bar.ending.empty()) {
      spans.back().last = at;
    }
    if (group_) {
      for (int pass : bar.ending) groups[*group_].last_pass = std::max(groups[*group_].last_pass, pass);
    }
  }

  // The passage of a set of endings is done with: its forward repeat no
  // longer waits for a backward one, and a later bare backward repeat goes
  // back to here.
  void close_group(std::size_t at) {
    std::size_t depth = group_depth_;
    if (depth > 0 && depth <= opens_.size() && opens_[depth - 1] == groups[*group_].start) {
      opens_.erase(opens_.begin() + static_cast<std::ptrdiff_t>(depth - 1));
    }
    base_ = at;
    group_.reset();
  }

  void read_repeat(const FormMarks& bar, std::size_t at) {
    if (bar.repeat_start) opens_.push_back(at);
    if (bar.repeat_end <= 0) return;
    std::size_t floor = group_ ? group_depth_ : 0;
    if (opens_.size() > floor) {
      back_to[at] = opens_.back();
      opens_.pop_back();
      if (!group_) base_ = at + 1;
    } else if (group_) {
      back_to[at] = groups[*group_].start;
      repeat_group[at] = group_;
    } else {
      back_to[at] = base_;
      base_ = at + 1;
    }
  }

  std::vector<std::size_t> opens_;  // forward repeats still waiting for their backward one
  std::size_t base_ = 0;            // where a bare backward repeat goes back to
  std::optional<std::size_t> group_;
  std::size_t group_depth_ = 0;
};

// A score's repeats: the passes of each repeated passage, counted at its
// first bar.
class ScoreRepeats {
 public:
  explicit ScoreRepeats(const std::vector<FormMarks>& bars) : bars_(bars), plan_(bars), pass_(bars.size(), 1) {}

  // On coming to a bar: where to go on instead when it opens an ending that
  // is not played this time.
  std::optional<std::size_t> arrive(std::size_t at, bool after_jump) {
    const FormMarks& bar = bars_[at];
    if (plan_.span_at[at]) {
      const EndingSpan& span = plan_.spans[*plan_.span_at[at]];
      const EndingGroup& group = plan_.groups[span.group];
      int wanted = after_jump ? group.last_pass : pass_[group.start];
      if (std::ranges::find(bar.ending, wanted) == bar.ending.end()) return span.last + 1;
    }
    if (bar.repeat_start && !came_back_) pass_[at] = 1;
    came_back_ = false;
    return std::nullopt;
  }

  // After a bar is played, before any jump: where to go back to when it
  // closes a repeat with passes left.
  std::optional<std::size_t> leave(std::size_t at) {
    const FormMarks& bar = bars_[at];
    if (bar.repeat_end <= 0) return std::nullopt;
    std::size_t start = plan_.back_to[at];
    std::optional<std::size_t> group = plan_.repeat_group[at];
    int times = group ? std::max(bar.repeat_end, plan_.groups[*group].last_pass) : bar.repeat_end;
    if (pass_[start] < times) {
      ++pass_[start];
      came_back_ = true;
      return start;
    }
    if (!group) pass_[start] = 1;
    return std::nullopt;
  }

 private:
  const std::vector<FormMarks>& bars_;
  const ScorePlan plan_;
  std::vector<int> pass_;
  bool came_back_ = false;
};

// The largest of the small numbers in a range of them, in logarithmic time:
// each level of the tree holds the larger of each pair below it.
class RangeMax {
 public:
  explicit RangeMax(const std::vector<std::uint8_t>& values) : size_(values.size()), tree_(2 * values.size()) {
    std::ranges::copy(values, tree_.begin() + static_cast<std::ptrdiff_t>(size_));
    for (std::size_t i = size_; i-- > 1;) tree_[i] = std::max(tree_[2 * i], tree_[2 * i + 1]);
  }

  // The largest value from first up to (not including) last; 0 for none.
  int over(std::size_t first, std::size_t last) const {
    std::uint8_t largest = 0;
    for (first += size_, last += size_; first < last; first /= 2, last /= 2) {
      if (first % 2 == 1) largest = std::max(largest, tree_[first++]);
      if (last % 2 == 1) largest = std::max(largest, tree_[--last]);
    }
    return largest;
  }

 private:
  std::size_t size_;
  std::vector<std::uint8_t> tree_;
};

// For each bar, the first bar from it on (or after it) that holds a mark;
// the number of bars for none.
template <typename HasMark>
std::vector<std::size_t> next_marked(const std::vector<FormMarks>& bars, std::size_t offset, HasMark has_mark) {
  std::vector<std::size_t> next(bars.size());
  std::size_t marked = bars.size();
  for (std::size_t i = bars.size(); i-- > 0;) {
    if (i + offset < bars.size() && has_mark(bars[i + offset])) marked = i + offset;
    next[i] = marked;
  }
  return next;
}

// The number of the ending a lead sheet opens at this bar; 0 for none.
int ending_number(const FormMarks& bar) { return bar.ending_start && !bar.ending.empty() ? bar.ending.front() : 0; }

template <typename Number>
std::vector<std::uint8_t> small_numbers(const std::vector<FormMarks>& bars, Number number) {
  std::vector<std::uint8_t> numbers;
  numbers.reserve(bars.size());
  for (const FormMarks& bar : bars) numbers.push_back(static_cast<std::uint8_t>(std::clamp(number(bar), 0, 255)));
  return numbers;
}

// A lead sheet's repeats: one passage repeated at a time. Every search (the
// end of a set of endings, its last ending, the next backward repeat) is
// answered from tables made once.
class LeadSheetRepeats {
 public:
  explicit LeadSheetRepeats(const std::vector<FormMarks>& bars)
      : bars_(bars),
        set_ends_(next_marked(bars, 1, [](const FormMarks& bar) { return bar.repeat_start; })),
        closing_repeats_(next_marked(bars, 0, [](const FormMarks& bar) { return bar.repeat_end > 0; })),
        endings_(small_numbers(bars, ending_number)),
        times_written_(small_numbers(bars, [](const FormMarks& bar) { return int{bar.times_written}; })) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
      int number = ending_number(bars[i]);
      if (number >= 0 && number < 10) bars_with_ending_[static_cast<std::size_t>(number)].push_back(i);
    }
  }

  std::optional<std::size_t> arrive(std::size_t at, bool after_jump) {
    const FormMarks& bar = bars_[at];
    if (bar.repeat_start && !came_back_) {
      start_ = at;
      pass_ = 1;
    }
    came_back_ = false;
    int number = ending_number(bar);
    if (number > 0) {
      int wanted = after_jump ? last_ending(at) : pass_;
      if (number != wanted) return ending_numbered(at, wanted);
    }
    return std::nullopt;
  }

  std::optional<std::size_t> leave(std::size_t at) {
    if (bars_[at].repeat_end <= 0 || pass_ >= times(at)) return std::nullopt;
    ++pass_;
    came_back_ = true;
    return start_;
  }

 private:
  // The endings of one passage run up to the next bar that opens a repeat.
  std::size_t set_end(std::size_t at) const { return set_ends_[at]; }

  int last_ending(std::size_t at) const { return endings_.over(start_, set_end(at)); }

  // Times through the repeat that closes at this bar: as written in the
  // passage, or as many as it has endings, at least two.
  int times(std::size_t at) const {
    return std::max({2, last_ending(at), times_written_.over(start_, at + 1)});
  }

  // The bar of the wanted ending (0: the next bar without one) in this set;
  // without one, the bar after the next backward repeat. With neither, the
  // bar is played as written: ending the tune there would lose the rest.
  std::optional<std::size_t> ending_numbered(std::size_t at, int wanted) const {
    if (wanted >= 0 && wanted < 10) {
      const std::vector<std::size_t>& candidates = bars_with_ending_[static_cast<std::size_t>(wanted)];
      auto next = std::ranges::upper_bound(candidates, at);
      if (next != candidates.end() && *next < set_end(at)) return *next;
    }
    if (closing_repeats_[at] < bars_.size()) return closing_repeats_[at] + 1;
    return std::nullopt;
  }

  const std::vector<FormMarks>& bars_;
  const std::vector<std::size_t> set_ends_;
  const std::vector<std::size_t> closing_repeats_;
  const RangeMax endings_;
  const RangeMax times_written_;
  std::array<std::vector<std::size_t>, 10> bars_with_ending_;  // by the ending's number, 0 for none
  std::size_t start_ = 0;
  int pass_ = 1;
  bool came_back_ = false;
};

// Plays the bars with the repeats read one way or the other; jumps, coda,
// Fine, final bar and the bound on the bars played are the same for both.
template <typename Repeats>
PlayOrder play_through(const std::vector<FormMarks>& bars, Repeats repeats) {
  std::vector<std::size_t> codas;  // the bars a coda starts with, in order
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (bars[i].coda) codas.push_back(i);
  }
  PlayOrder order;
  // Plays are bounded as for every tune; steps over endings not taken, twice
  // as many, keep the time linear whatever the endings.
  const std::size_t limit = most_played_bars(bars.size());
  std::size_t steps = 0;
  bool after_jump = false;
  JumpEnd jump_end = JumpEnd::none;
  for (std::size_t at = 0; at < bars.size();) {
    if (order.bars.size() == limit || ++steps > 2 * limit) {
      order.cut_short = true;
      break;
    }
    if (std::optional<std::size_t> instead = repeats.arrive(at, after_jump)) {
      at = *instead;
      continue;
    }
    const FormMarks& bar = bars[at];
    order.bars.push_back(at);
    if (after_jump && bar.fine && (jump_end == JumpEnd::fine || jump_end == JumpEnd::coda_and_fine)) break;
    if (!after_jump) {
      if (std::optional<std::size_t> back = repeats.leave(at)) {
        at = *back;
        continue;
      }
    }
    if (after_jump && bar.to_coda && (jump_end == JumpEnd::coda || jump_end == JumpEnd::coda_and_fine)) {
      if (auto coda = std::ranges::upper_bound(codas, at); coda != codas.end()) {
        at = *coda;
        continue;
      }
    }
    if (bar.jump != Jump::none && !after_jump) {
      after_jump = true;
      jump_end = bar.jump_end;
      auto segno = std::ranges::find_if(bars, [](const FormMarks& marks) { return marks.segno; });
      at = bar.jump == Jump::dal_segno && segno != bars.end() ? static_cast<std::size_t>(segno - bars.begin()) : 0;
      continue;
    }
    if (bar.final_bar) break;
    ++at;
  }
  return order;
}

}  // namespace

PlayOrder play(const std::vector<FormMarks>& bars, RepeatReading reading) {
  if (reading == RepeatReading::lead_sheet) return play_through(bars, LeadSheetRepeats(bars));
  return play_through(bars, ScoreRepeats(bars));
}

}  // namespace sorvo::import
