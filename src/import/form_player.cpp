#include "import/form_player.h"

#include <algorithm>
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
class FormPlan {
 public:
  explicit FormPlan(const std::vector<FormMarks>& bars)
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

std::optional<std::size_t> first_after(const std::vector<FormMarks>& bars, std::size_t at, bool FormMarks::*mark) {
  for (std::size_t i = at; i < bars.size(); ++i) {
    if (bars[i].*mark) return i;
  }
  return std::nullopt;
}

}  // namespace

PlayOrder play(const std::vector<FormMarks>& bars) {
  const FormPlan plan(bars);
  PlayOrder order;
  std::vector<int> pass(bars.size(), 1);
  // Plays are bounded as for every tune; steps over endings not taken, twice
  // as many, keep the time linear whatever the endings.
  const std::size_t limit = most_played_bars(bars.size());
  std::size_t steps = 0;
  bool after_jump = false;
  bool came_back = false;
  for (std::size_t at = 0; at < bars.size();) {
    if (order.bars.size() == limit || ++steps > 2 * limit) {
      order.cut_short = true;
      break;
    }
    const FormMarks& bar = bars[at];
    if (plan.span_at[at]) {
      const EndingSpan& span = plan.spans[*plan.span_at[at]];
      const EndingGroup& group = plan.groups[span.group];
      int wanted = after_jump ? group.last_pass : pass[group.start];
      if (std::ranges::find(bar.ending, wanted) == bar.ending.end()) {
        at = span.last + 1;
        continue;
      }
    }
    if (bar.repeat_start && !came_back) pass[at] = 1;
    came_back = false;
    order.bars.push_back(at);
    if (after_jump && bar.fine) break;
    if (bar.repeat_end > 0 && !after_jump) {
      std::size_t start = plan.back_to[at];
      std::optional<std::size_t> group = plan.repeat_group[at];
      int times = group ? std::max(bar.repeat_end, plan.groups[*group].last_pass) : bar.repeat_end;
      if (pass[start] < times) {
        ++pass[start];
        at = start;
        came_back = true;
        continue;
      }
      if (!group) pass[start] = 1;
    }
    if (after_jump && bar.to_coda) {
      if (std::optional<std::size_t> coda = first_after(bars, at + 1, &FormMarks::coda)) {
        at = *coda;
        continue;
      }
    }
    if (bar.jump != Jump::none && !after_jump) {
      after_jump = true;
      at = bar.jump == Jump::dal_segno ? first_after(bars, 0, &FormMarks::segno).value_or(0) : 0;
      continue;
    }
    ++at;
  }
  return order;
}

}  // namespace sorvo::import
