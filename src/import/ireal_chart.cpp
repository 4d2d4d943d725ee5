#include "import/ireal_chart.h"

#include <algorithm>
#include <map>

#include "import/chord_symbol.h"
#include "import/held_chords.h"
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
  std::vector<Cell> cells;  // one a cell, a chord or the chord before it going on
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

  std::vector<WrittenBar> build(const std::vector<Token>& tokens) {
    for (const Token& token : tokens) std::visit([&](const auto& t) { add(t); }, token);
    close_bar();
    return std::move(bars_);
  }

 private:
  void add(const ChordCell& chord) {
    if (chord.has_alternate) ++losses_.alternates;
    ChordCell written = chord;
    if (chord.root == "W") {
      if (!last_chord_) return current_.cells.push_back(Cell{});
      written.root = last_chord_->root;
      written.quality = last_chord_->quality;
    }
    last_chord_ = written;
    std::string text = written.root + written.quality + (written.bass.empty() ? "" : "/" + written.bass);
    std::optional<SymbolReading> reading = chord_symbol(written.root, written.quality, written.bass);
    if (!reading) {
      if (std::ranges::find(tune_.unwritable, text) == tune_.unwritable.end()) tune_.unwritable.push_back(text);
      return current_.cells.push_back(Cell{});
    }
    if (reading->shortened) losses_.shortened.push_back(text + " read as " + reading->symbol);
    current_.cells.push_back(Cell{reading->symbol});
  }
  void add(const EmptyCell&) { current_.cells.push_back(Cell{}); }
  void add(const SlashCell&) { current_.cells.push_back(Cell{}); }
  void add(const NoChordCell&) {
    ++losses_.no_chords;
    current_.cells.push_back(Cell{});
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
};

// Plays the written bars once through, as a list of indices into them.
class Player {
 public:
  explicit Player(const std::vector<WrittenBar>& bars) : bars_(bars) {}

  std::vector<std::size_t> play() {
    // A form that loops beyond any sensible length is cut short.
    const std::size_t limit = 8 * bars_.size() + 64;
    std::size_t at = 0;
    while (at < bars_.size() && order_.size() < limit) at = step(at);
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
    if (bar.coda && after_jump_ && jump_end_ == JumpEnd::coda) {
      for (std::size_t next = at + 1; next < bars_.size(); ++next) {
        if (bars_[next].coda) return next;
      }
    }
    if (bar.final) return bars_.size();
    return at + 1;
  }

  // The bars of one repeat and its endings: up to the next bar that opens
  // another repeat.
  std::size_t group_end(std::size_t at) const {
    std::size_t end = at + 1;
    while (end < bars_.size() && !bars_[end].opens_repeat) ++end;
    return end;
  }

  int last_ending(std::size_t at) const {
    int last = 0;
    for (std::size_t i = repeat_start_; i < group_end(at); ++i) last = std::max(last, bars_[i].ending);
    return last;
  }

  // Times through the repeat that closes at this bar: "3x" in its text, or
  // as many as it has endings, at least two.
  int times(std::size_t at) const {
    int count = std::max(2, last_ending(at));
    for (std::size_t i = repeat_start_; i <= at; ++i) count = std::max(count, bars_[i].times);
    return count;
  }

  // The bar of the wanted ending; without one, the bar after this ending's
  // closing repeat.
  std::size_t ending_numbered(std::size_t at, int wanted) const {
    for (std::size_t i = at + 1; i < group_end(at); ++i) {
      if (bars_[i].ending == wanted) return i;
    }
    for (std::size_t i = at; i < bars_.size(); ++i) {
      if (bars_[i].closes_repeat) return i + 1;
    }
    return bars_.size();
  }

  std::size_t segno() const {
    for (std::size_t i = 0; i < bars_.size(); ++i) {
      if (bars_[i].segno) return i;
    }
    return 0;
  }

  const std::vector<WrittenBar>& bars_;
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
  std::string sounding;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const WrittenBar& bar = written[order[k]];
    bool chordless = std::ranges::all_of(bar.cells, [](const Cell& cell) { return cell.symbol.empty(); });
    bool after_two_bar_repeat = k > 0 && written[order[k - 1]].repeated_bars == 2 && chordless;
    int back = bar.repeated_bars > 0 ? bar.repeated_bars : after_two_bar_repeat ? 2 : 0;
    Bar played{bar.meter, {}};
    if (back > 0 && bars.size() >= static_cast<std::size_t>(back)) {
      played.chords = bars[bars.size() - back].chords;
    } else if (back == 0) {
      played.chords = chords_of(bar.cells, sounding);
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
  tune.style = song.style;
  tune.key = key_name(song.key);
  tune.tempo = song.tempo;
  Losses losses;
  std::vector<WrittenBar> written = BarBuilder(tune, losses).build(tokens(song.music));
  std::vector<std::size_t> order = Player(written).play();
  int left_out = 0;
  tune.bars = played_bars(written, order, left_out);
  add_notes(losses, left_out, tune);
  if (tune.bars.empty()) tune.skipped = "empty chart";
  return tune;
}

}  // namespace sorvo::import
