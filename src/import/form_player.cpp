#include "import/form_player.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "import/report_text.h"
#include "import/tune.h"

namespace sorvo::import {

namespace {

struct UnplayedReason {
  NotPlayed why;
  std::string_view text;
};

constexpr std::array<UnplayedReason, 5> unplayed_reasons = {{
    {NotPlayed::ending_not_taken, "an ending no pass takes"},
    {NotPlayed::passed_for_coda, "passed over for the coda"},
    {NotPlayed::after_final_bar, "after the final bar"},
    {NotPlayed::after_fine, "after the Fine"},
    {NotPlayed::after_ending, "after the ending the jump back ends with"},
}};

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
  // is not played this time. After a jump, the ending it names (0: none) or
  // else the last.
  std::optional<std::size_t> arrive(std::size_t at, std::optional<int> after_jump) {
    const FormMarks& bar = bars_[at];
    if (plan_.span_at[at]) {
      const EndingSpan& span = plan_.spans[*plan_.span_at[at]];
      const EndingGroup& group = plan_.groups[span.group];
      int wanted = after_jump ? (*after_jump > 0 ? *after_jump : group.last_pass) : pass_[group.start];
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

  // A score's endings mark every bar: each set of them says where it ends.
  std::size_t ending_last_bar(std::size_t first) const { return plan_.spans[*plan_.span_at[first]].last; }

  // The repeats of a score are paired by their signs, whatever a jump does.
  void jumped_to(std::size_t) {}

  // A score's to-coda waits for the jump back.
  bool last_pass(std::size_t) const { return false; }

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

// The bar each bar's passage starts with on a lead sheet: the last forward
// repeat up to it, or the bar after the last backward repeat before it, or
// the first bar.
std::vector<std::size_t> passage_starts(const std::vector<FormMarks>& bars) {
  std::vector<std::size_t> starts(bars.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (bars[i].repeat_start) start = i;
    starts[i] = start;
    if (bars[i].repeat_end > 0) start = i + 1;
  }
  return starts;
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
        passage_starts_(passage_starts(bars)),
        endings_(small_numbers(bars, ending_number)),
        times_written_(small_numbers(bars, [](const FormMarks& bar) { return int{bar.times_written}; })) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
      int number = ending_number(bars[i]);
      if (number >= 0 && number < 10) bars_with_ending_[static_cast<std::size_t>(number)].push_back(i);
    }
  }

  std::optional<std::size_t> arrive(std::size_t at, std::optional<int> after_jump) {
    const FormMarks& bar = bars_[at];
    if (bar.repeat_start && !came_back_) {
      start_ = at;
      pass_ = 1;
    }
    came_back_ = false;
    int number = ending_number(bar);
    if (number > 0) {
      int wanted = after_jump ? (*after_jump > 0 ? *after_jump : last_ending(at)) : pass_;
      if (number != wanted) return ending_numbered(at, wanted);
    }
    return std::nullopt;
  }

  // A repeat whose passes are done is left behind: a later backward repeat
  // with no forward one of its own goes back to the bar after it.
  std::optional<std::size_t> leave(std::size_t at) {
    if (bars_[at].repeat_end <= 0) return std::nullopt;
    if (pass_ >= times(at)) {
      start_ = at + 1;
      pass_ = 1;
      return std::nullopt;
    }
    ++pass_;
    came_back_ = true;
    return start_;
  }

  // An ending runs to its backward repeat, the end of its section or the
  // final bar, or up to the next ending.
  std::size_t ending_last_bar(std::size_t first) const {
    std::size_t last = first;
    while (last + 1 < bars_.size() && !ends_ending(bars_[last]) && !bars_[last + 1].ending_start) ++last;
    return last;
  }

  // After a jump the endings are those of the passage it goes back into.
  void jumped_to(std::size_t at) {
    start_ = passage_starts_[at];
    pass_ = 1;
  }

  // After leave(at) let the playing on: no backward repeat ahead in the
  // passage goes back again.
  bool last_pass(std::size_t at) const {
    if (bars_[at].repeat_end > 0) return true;
    std::size_t closing = closing_repeats_[at];
    return closing >= set_end(at) || pass_ >= times(closing);
  }

 private:
  static bool ends_ending(const FormMarks& bar) { return bar.repeat_end > 0 || bar.section_end || bar.final_bar; }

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
  const std::vector<std::size_t> passage_starts_;
  const RangeMax endings_;
  const RangeMax times_written_;
  std::array<std::vector<std::size_t>, 10> bars_with_ending_;  // by the ending's number, 0 for none
  std::size_t start_ = 0;
  int pass_ = 1;
  bool came_back_ = false;
};

// The jump back taken, and what ends the playing after it.
struct JumpTaken {
  JumpEnd end;
  int ending;  // the ending it names, 0 for none

  bool heeds_fine() const { return end != JumpEnd::coda; }
  bool heeds_coda() const { return end != JumpEnd::fine && ending == 0; }
};

// The bars played so far, and the stretches of bars passed over: an ending
// not taken, the way to the coda. Each stretch is counted at its ends only,
// so that keeping them takes a fixed time however long it is.
class PassedOver {
 public:
  explicit PassedOver(std::size_t bars)
      : played_(bars), endings_not_taken_(bars + 1), to_the_coda_(bars + 1) {}

  void play(std::size_t bar) { played_[bar] = true; }
  bool played(std::size_t bar) const { return played_[bar]; }

  void skip(std::size_t from, std::size_t to, NotPlayed why) {
    to = std::min(to, played_.size());
    if (from >= to) return;
    std::vector<std::int64_t>& stretches = why == NotPlayed::passed_for_coda ? to_the_coda_ : endings_not_taken_;
    ++stretches[from];
    --stretches[to];
  }

  // The bars never played; those never passed over lie after the end.
  std::vector<UnplayedBar> unplayed(NotPlayed after_end) const {
    std::vector<UnplayedBar> bars;
    std::int64_t in_ending = 0;
    std::int64_t on_the_way = 0;
    for (std::size_t bar = 0; bar < played_.size(); ++bar) {
      in_ending += endings_not_taken_[bar];
      on_the_way += to_the_coda_[bar];
      if (played_[bar]) continue;
      NotPlayed why = in_ending > 0 ? NotPlayed::ending_not_taken : on_the_way > 0 ? NotPlayed::passed_for_coda : after_end;
      bars.push_back({bar, why});
    }
    return bars;
  }

 private:
  std::vector<bool> played_;
  std::vector<std::int64_t> endings_not_taken_;  // +1 where a stretch starts, -1 after it ends
  std::vector<std::int64_t> to_the_coda_;
};

// Plays the bars with the repeats read one way or the other; jumps, coda,
// Fine, final bar and the bound on the bars played are the same for both.
template <typename Repeats>
PlayOrder play_through(const std::vector<FormMarks>& bars, Repeats repeats) {
  std::vector<std::size_t> codas;  // the bars a coda starts with, in order
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (bars[i].coda) codas.push_back(i);
  }
  const bool jump_written = std::ranges::any_of(bars, [](const FormMarks& bar) { return bar.jump != Jump::none; });
  PlayOrder order;
  PassedOver passed_over(bars.size());
  NotPlayed ended = NotPlayed::after_final_bar;
  // Plays are bounded as for every tune; steps over endings not taken, twice
  // as many, keep the time linear whatever the endings.
  const std::size_t limit = most_played_bars(bars.size());
  std::size_t steps = 0;
  std::optional<JumpTaken> jumped;
  bool coda_taken = false;
  std::optional<std::size_t> last_bar;  // of the ending a jump ends with
  for (std::size_t at = 0; at < bars.size();) {
    if (order.bars.size() == limit || ++steps > 2 * limit) {
      order.cut_short = true;
      return order;
    }
    std::optional<int> after_jump = jumped ? std::optional<int>(jumped->ending) : std::nullopt;
    if (std::optional<std::size_t> instead = repeats.arrive(at, after_jump)) {
      passed_over.skip(at, *instead, NotPlayed::ending_not_taken);
      at = *instead;
      continue;
    }
    const FormMarks& bar = bars[at];
    order.bars.push_back(at);
    passed_over.play(at);
    if (jumped && jumped->ending > 0 && bar.ending_start) last_bar = repeats.ending_last_bar(at);
    if (jumped && bar.fine && jumped->heeds_fine()) {
      ended = NotPlayed::after_fine;
      break;
    }
    // The ending a jump names ends the piece where going on would play
    // again what was played before the jump.
    if (last_bar == at) {
      if (at + 1 == bars.size() || passed_over.played(at + 1)) {
        ended = NotPlayed::after_ending;
        break;
      }
      last_bar.reset();
    }
    if (!jumped) {
      if (std::optional<std::size_t> back = repeats.leave(at)) {
        at = *back;
        continue;
      }
    }
    // After a jump back the to-coda leaves for the coda. A lead sheet that
    // never jumps back is played as its heads and solos play it, the chorus
    // whole, so there only its final bar goes on to a coda written after it.
    bool to_the_coda = jumped ? jumped->heeds_coda() && (bar.to_coda || bar.final_bar)
                              : !jump_written && bar.final_bar && repeats.last_pass(at);
    if (to_the_coda && !coda_taken) {
      if (auto coda = std::ranges::upper_bound(codas, at); coda != codas.end()) {
        coda_taken = true;
        passed_over.skip(at + 1, *coda, NotPlayed::passed_for_coda);
        at = *coda;
        continue;
      }
    }
    if (bar.jump != Jump::none && !jumped) {
      jumped = JumpTaken{bar.jump_end, bar.jump_ending};
      auto segno = std::ranges::find_if(bars, [](const FormMarks& marks) { return marks.segno; });
      at = bar.jump == Jump::dal_segno && segno != bars.end() ? static_cast<std::size_t>(segno - bars.begin()) : 0;
      repeats.jumped_to(at);
      continue;
    }
    if (bar.final_bar) break;
    ++at;
  }
  order.unplayed = passed_over.unplayed(ended);
  return order;
}

}  // namespace

PlayOrder play(const std::vector<FormMarks>& bars, RepeatReading reading) {
  if (reading == RepeatReading::lead_sheet) return play_through(bars, LeadSheetRepeats(bars));
  return play_through(bars, ScoreRepeats(bars));
}

std::vector<std::string> unplayed_notes(const std::vector<UnplayedBar>& unplayed) {
  std::vector<std::string> notes;
  for (auto [why, reason] : unplayed_reasons) {
    // Runs of bars in a row, each [first, last].
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (const UnplayedBar& bar : unplayed) {
      if (bar.why != why) continue;
      if (!runs.empty() && runs.back().second + 1 == bar.bar) {
        runs.back().second = bar.bar;
      } else {
        runs.emplace_back(bar.bar, bar.bar);
      }
    }
    if (runs.empty()) continue;
    bool one = runs.size() == 1 && runs.front().first == runs.front().second;
    std::string list = capped_list(runs, ", ", [](const auto& run) {
      std::string text = std::to_string(run.first + 1);
      return run.second == run.first ? text : text + "-" + std::to_string(run.second + 1);
    });
    notes.push_back((one ? "bar " : "bars ") + list + " never played: " + std::string(reason));
  }
  return notes;
}

}  // namespace sorvo::import
