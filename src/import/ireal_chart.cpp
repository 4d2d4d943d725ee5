#include "import/ireal_chart.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "import/chord_symbol.h"
#include "import/distinct_texts.h"
#include "import/held_chords.h"
#include "import/ireal_timing.h"
#include "import/ireal_tokens.h"
#include "import/titles.h"

namespace sorvo::import {

namespace {

using namespace ireal;

enum class Jump { none, to_start, to_segno };
enum class JumpEnd { none, coda, fine };

// A bar as written, with the marks the form reads.
struct WrittenBar {
  Meter meter;
  std::vector<WrittenCell> cells;
  int repeated_bars = 0;  // x: 1, r: 2
  bool opens_repeat = false;
  bool closes_repeat = false;
  bool final = false;
  int ending = 0;
  int times = 0;  // "3x" in the free text of the bar
  bool segno = false;
  bool coda = false;
  bool fine = false;
  Jump jump = Jump::none;
  JumpEnd jump_end = JumpEnd::none;

  bool has_music() const { return !cells.empty() || repeated_bars > 0; }
};

// The counts of what could not be carried over, turned into report notes.
struct Losses {
  int alternates = 0;
  int no_chords = 0;
  std::vector<std::string> unreadable;
  std::vector<std::string> shortened;
};

void read_comment(const std::string& text, WrittenBar& bar) {
  if (text.find("D.C.") != std::string::npos) bar.jump = Jump::to_start;
  if (text.find("D.S.") != std::string::npos) bar.jump = Jump::to_segno;
  if (bar.jump != Jump::none) {
    if (text.find("al Coda") != std::string::npos) bar.jump_end = JumpEnd::coda;
    if (text.find("al Fine") != std::string::npos) bar.jump_end = JumpEnd::fine;
  } else if (text.find("Fine") != std::string::npos) {
    bar.fine = true;
  }
  for (std::size_t x = text.find('x'); x != std::string::npos; x = text.find('x', x + 1)) {
    if (x > 0 && text[x - 1] >= '2' && text[x - 1] <= '9') bar.times = text[x - 1] - '0';
  }
}

// Reads the tokens into written bars. A bar ends at every bar line, '}'
// included; marks met between bars (a '{', an ending, a segno) belong to the
// bar that follows, closing marks with no music before them to the bar before.
class BarBuilder {
 public:
  BarBuilder(Tune& tune, Losses& losses) : tune_(tune), losses_(losses) {}

  std::vector<WrittenBar> build(std::string_view music) {
    read_tokens(music, [&](Token&& token) { std::visit([&](const auto& t) { add(t); }, token); });
    close_bar();
    tune_.unwritable = unwritable_.texts();
    return std::move(bars_);
  }

 private:
  void add(const ChordCell& chord) {
    if (chord.has_alternate) ++losses_.alternates;
    ChordCell written = chord;
    if (chord.root == "W") {
      if (!last_chord_) return current_.cells.push_back(WrittenCell{true, "", chord.small});
      written.root = last_chord_->root;
      written.quality = last_chord_->quality;
    }
    last_chord_ = written;
    std::string text = written.root + written.quality + (written.bass.empty() ? "" : "/" + written.bass);
    std::optional<SymbolReading> reading = chord_symbol(written.root, written.quality, written.bass);
    if (!reading) {
      unwritable_.add(text);
      return current_.cells.push_back(WrittenCell{true, "", chord.small});
    }
    if (reading->shortened) losses_.shortened.push_back(text + " read as " + reading->symbol);
    current_.cells.push_back(WrittenCell{true, reading->symbol, chord.small});
  }
  void add(const EmptyCell&) { current_.cells.push_back(WrittenCell{}); }
  void add(const SlashCell&) { current_.cells.push_back(WrittenCell{}); }
  // A no-chord mark takes its beats like a chord, and the chord before it
  // goes on through them.
  void add(const NoChordCell&) {
    ++losses_.no_chords;
    current_.cells.push_back(WrittenCell{true, "", false});
  }
  void add(const BarLine& line) {
    switch (line.kind) {
      case '{':
        close_bar();
        current_.opens_repeat = true;
        break;
      case '}':
        closing_mark().closes_repeat = true;
        close_bar();
        break;
      case 'Z':
        closing_mark().final = true;
        close_bar();
        break;
      default:
        close_bar();
    }
  }
  void add(const TimeSignature& signature) { current_.meter = signature.meter; }
  void add(const Ending& ending) { current_.ending = ending.number; }
  void add(const Segno&) { current_.segno = true; }
  void add(const CodaSign&) { current_.coda = true; }
  void add(const EndMark&) { current_.fine = true; }
  void add(const Comment& comment) { read_comment(comment.text, current_); }
  void add(const BarRepeat& repeat) { current_.repeated_bars = repeat.bars; }
  void add(const Unreadable& text) {
    std::string note = "\"" + text.text + "\"";
    if (last_chord_) note += " after " + last_chord_->root + last_chord_->quality;
    losses_.unreadable.push_back(note);
  }

  WrittenBar& closing_mark() {
    if (current_.has_music() || bars_.empty()) return current_;
    return bars_.back();
  }

  void close_bar() {
    if (!current_.has_music()) return;
    bars_.push_back(std::move(current_));
    current_ = WrittenBar{};
    current_.meter = bars_.back().meter;
  }

  Tune& tune_;
  Losses& losses_;
  std::vector<WrittenBar> bars_;
  WrittenBar current_;
  std::optional<ChordCell> last_chord_;
  DistinctTexts unwritable_;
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

// For each bar, the first bar from it on (or after it) that holds a mark.
template <typename HasMark>
std::vector<std::size_t> next_marked(const std::vector<WrittenBar>& bars, std::size_t offset, HasMark has_mark) {
  std::vector<std::size_t> next(bars.size());
  std::size_t marked = bars.size();
  for (std::size_t i = bars.size(); i-- > 0;) {
    if (i + offset < bars.size() && has_mark(bars[i + offset])) marked = i + offset;
    next[i] = marked;
  }
  return next;
}

template <typename Field>
std::vector<std::uint8_t> small_numbers(const std::vector<WrittenBar>& bars, Field field) {
  std::vector<std::uint8_t> numbers;
  numbers.reserve(bars.size());
  for (const WrittenBar& bar : bars) numbers.push_back(static_cast<std::uint8_t>(std::clamp(bar.*field, 0, 255)));
  return numbers;
}

// Plays the written bars once through, as a list of indices into them. Every
// search the form needs (the end of a repeat group, its last ending, the next
// closing repeat or coda) is answered from tables made once, so that playing
// takes time in proportion to the bars played.
class Player {
 public:
  explicit Player(const std::vector<WrittenBar>& bars)
      : bars_(bars),
        group_ends_(next_marked(bars, 1, [](const WrittenBar& bar) { return bar.opens_repeat; })),
        closing_repeats_(next_marked(bars, 0, [](const WrittenBar& bar) { return bar.closes_repeat; })),
        codas_(next_marked(bars, 1, [](const WrittenBar& bar) { return bar.coda; })),
        endings_(small_numbers(bars, &WrittenBar::ending)),
        times_written_(small_numbers(bars, &WrittenBar::times)) {
    for (std::size_t i = 0; i < bars.size(); ++i) bars_with_ending_[static_cast<std::size_t>(bars[i].ending % 10)].push_back(i);
  }

  // The bars played, and whether the form was cut at the most a tune may
  // grow to.
  std::vector<std::size_t> play(bool& cut) {
    const std::size_t limit = most_played_bars(bars_.size());
    std::size_t at = 0;
    while (at < bars_.size() && order_.size() < limit) at = step(at);
    cut = at < bars_.size();
    return order_;
  }

 private:
  std::size_t step(std::size_t at) {
    const WrittenBar& bar = bars_[at];
    if (bar.opens_repeat && !looped_back_) {
      repeat_start_ = at;
      pass_ = 1;
    }
    looped_back_ = false;
    if (bar.ending > 0) {
      int wanted = after_jump_ ? last_ending(at) : pass_;
      if (bar.ending != wanted) return ending_numbered(at, wanted);
    }
    order_.push_back(at);
    if (after_jump_ && jump_end_ == JumpEnd::fine && bar.fine) return bars_.size();
    if (bar.closes_repeat && !after_jump_ && pass_ < times(at)) {
      ++pass_;
      looped_back_ = true;
      return repeat_start_;
    }
    if (bar.jump != Jump::none && !after_jump_) {
      after_jump_ = true;
      jump_end_ = bar.jump_end;
      return bar.jump == Jump::to_segno ? segno() : 0;
    }
    if (bar.coda && after_jump_ && jump_end_ == JumpEnd::coda && codas_[at] < bars_.size()) return codas_[at];
    if (bar.final) return bars_.size();
    return at + 1;
  }

  // The bars of one repeat and its endings run up to the next bar that opens
  // another repeat.
  std::size_t group_end(std::size_t at) const { return group_ends_[at]; }

  int last_ending(std::size_t at) const { return endings_.over(repeat_start_, group_end(at)); }

  // Times through the repeat that closes at this bar: "3x" in its text, or
  // as many as it has endings, at least two.
  int times(std::size_t at) const {
    return std::max({2, last_ending(at), times_written_.over(repeat_start_, at + 1)});
  }

  // The bar of the wanted ending (0: the next bar without one) in this
  // group; without one, the bar after this ending's closing repeat.
  std::size_t ending_numbered(std::size_t at, int wanted) const {
    if (wanted >= 0 && wanted < 10) {
      const std::vector<std::size_t>& candidates = bars_with_ending_[static_cast<std::size_t>(wanted)];
      auto next = std::ranges::upper_bound(candidates, at);
      if (next != candidates.end() && *next < group_end(at)) return *next;
    }
    return closing_repeats_[at] < bars_.size() ? closing_repeats_[at] + 1 : bars_.size();
  }

  std::size_t segno() const {
    auto marked = std::ranges::find_if(bars_, [](const WrittenBar& bar) { return bar.segno; });
    return marked == bars_.end() ? 0 : static_cast<std::size_t>(marked - bars_.begin());
  }

  const std::vector<WrittenBar>& bars_;
  const std::vector<std::size_t> group_ends_;
  const std::vector<std::size_t> closing_repeats_;
  const std::vector<std::size_t> codas_;
  const RangeMax endings_;
  const RangeMax times_written_;
  std::array<std::vector<std::size_t>, 10> bars_with_ending_;
  std::vector<std::size_t> order_;
  std::size_t repeat_start_ = 0;
  int pass_ = 1;
  bool looped_back_ = false;
  bool after_jump_ = false;
  JumpEnd jump_end_ = JumpEnd::none;
};

std::vector<Bar> played_bars(const std::vector<WrittenBar>& written, const std::vector<std::size_t>& order,
                             int& left_out) {
  std::vector<Bar> bars;
  bars.reserve(order.size());
  std::string sounding;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const WrittenBar& bar = written[order[k]];
    bool chordless = std::ranges::all_of(bar.cells, [](const WrittenCell& cell) { return cell.symbol.empty(); });
    bool after_two_bar_repeat = k > 0 && written[order[k - 1]].repeated_bars == 2 && chordless;
    int back = bar.repeated_bars > 0 ? bar.repeated_bars : after_two_bar_repeat ? 2 : 0;
    Bar played{bar.meter, {}};
    if (back > 0 && bars.size() >= static_cast<std::size_t>(back)) {
      played.chords = bars[bars.size() - back].chords;
    } else if (back == 0) {
      played.chords = chords_of(timed_cells(bar.cells, bar.meter.count), sounding);
    }
    if (played.chords.empty()) {
      ++left_out;
      continue;
    }
    sounding = played.chords.back().symbol;
    bars.push_back(std::move(played));
  }
  return bars;
}

void add_notes(const Losses& losses, int left_out, Tune& tune) {
  if (left_out > 0) tune.notes.push_back(counted(left_out, "bar", "bars") + " without a chord left out");
  if (losses.no_chords > 0) tune.notes.push_back(counted(losses.no_chords, "no-chord mark", "no-chord marks") + " held the chord before");
  if (losses.alternates > 0) tune.notes.push_back(counted(losses.alternates, "alternate chord", "alternate chords") + " left out");
  for (const std::string& text : losses.shortened) tune.notes.push_back(text);
  for (const std::string& text : losses.unreadable) tune.notes.push_back("ignored " + text);
}

// "A-" is A minor.
std::string key_name(std::string_view key) {
  std::string name(key);
  if (name.ends_with('-')) name.back() = 'm';
  return name;
}

}  // namespace

Tune ireal_tune(const IrealSong& song) {
  Tune tune;
  tune.name = natural_order(song.title);
  tune.composer = song.composer;
  tune.style = song.style;
  tune.key = key_name(song.key);
  tune.tempo = song.tempo;
  Losses losses;
  std::vector<WrittenBar> written = BarBuilder(tune, losses).build(song.music);
  bool cut = false;
  std::vector<std::size_t> order = Player(written).play(cut);
  int left_out = 0;
  tune.bars = played_bars(written, order, left_out);
  add_notes(losses, left_out, tune);
  if (cut) tune.notes.push_back(form_cut_note(written.size()));
  if (tune.bars.empty()) tune.skipped = "empty chart";
  return tune;
}

}  // namespace sorvo::import
