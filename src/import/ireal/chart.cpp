#include "import/ireal/chart.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "chords/chord_qualities.h"
#include "import/chord_symbol.h"
#include "import/composers.h"
#include "import/distinct_texts.h"
#include "import/form_player.h"
#include "import/form_words.h"
#include "import/held_chords.h"
#include "import/ireal/timing.h"
#include "import/ireal/tokens.h"
#include "import/played_sections.h"
#include "import/qualities.h"
#include "import/titles.h"
#include "theory/utils.h"

namespace sorvo::import {

namespace {

using namespace ireal;

// A bar as written.
struct WrittenBar {
  Meter meter;
  std::vector<WrittenCell> cells;
  int repeated_bars = 0;  // x: 1, r: 2
  BarSection section;

  bool has_music() const { return !cells.empty() || repeated_bars > 0; }
};

// The bars as written and, beside them, the marks the form reads.
struct WrittenChart {
  std::vector<WrittenBar> bars;
  std::vector<FormMarks> form;
};

// The counts of what could not be carried over, turned into report notes.
struct Losses {
  int alternates = 0;
  int no_chords = 0;
  std::vector<std::string> unreadable;
  std::vector<std::string> shortened;
};

// A comment's text without a leading "*NN", which only places it on the page.
std::string_view comment_words(std::string_view text) {
  if (text.size() >= 3 && text[0] == '*' && std::isdigit(static_cast<unsigned char>(text[1])) &&
      std::isdigit(static_cast<unsigned char>(text[2]))) {
    text.remove_prefix(3);
  }
  return text;
}

std::uint8_t times_written(std::string_view text) {
  std::uint8_t times = 0;
  for (std::size_t x = text.find('x'); x != std::string_view::npos; x = text.find('x', x + 1)) {
    if (x > 0 && text[x - 1] >= '2' && text[x - 1] <= '9') times = static_cast<std::uint8_t>(text[x - 1] - '0');
  }
  return times;
}

// Reads the tokens into written bars. A bar ends at every bar line, '}'
// included; marks met between bars (a '{', an ending, a segno) belong to the
// bar that follows, closing marks with no music before them to the bar before.
// A D.C. or D.S. is written under the last bars of a section, wherever the
// text fits, and is taken at the section's end: the next double bar line,
// repeat or final bar, or the last bar.
class BarBuilder {
 public:
  BarBuilder(Tune& tune, Losses& losses) : tune_(tune), losses_(losses) {}

  WrittenChart build(std::string_view music) {
    read_tokens(music, [&](Token&& token) { std::visit([&](const auto& t) { add(t); }, token); });
    drop_spacing();
    close_bar();
    end_section();
    // The app's end mark stands for a Fine where the chart writes none: where
    // it writes one, the mark ends only the last chorus the app plays, often
    // a bar before it.
    if (std::ranges::none_of(chart_.form, [](const FormMarks& bar) { return bar.fine; })) {
      for (std::size_t bar : end_marks_) {
        if (bar < chart_.form.size()) chart_.form[bar].fine = true;
      }
    }
    tune_.unwritable = unwritable_.texts();
    return std::move(chart_);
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
    std::string text = written.root + written.quality + (written.text.empty() ? "" : "*" + written.text + "*") +
                       (written.bass.empty() ? "" : "/" + written.bass);
    // The chord's own text names it where it is a quality ("m7", "-^").
    const std::string own_quality = qualities::from_word_spelling(utils::trimmed(written.text));
    const bool own_text_read = !utils::trimmed(written.text).empty() && chord_qualities::intervals(own_quality);
    if (own_text_read) written.quality = own_quality;
    last_chord_ = written;
    std::optional<SymbolReading> reading = chord_symbol(written.root, written.quality, written.bass);
    if (!reading) {
      unwritable_.add(text);
      return current_.cells.push_back(WrittenCell{true, "", chord.small});
    }
    if (reading->shortened || reading->respelled || (!written.text.empty() && !own_text_read)) {
      losses_.shortened.push_back(text + " read as " + reading->symbol);
    }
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
    drop_spacing();
    after_closing_line_ = line.kind == '}' || line.kind == ']' || line.kind == 'Z';
    switch (line.kind) {
      case '{':
        close_bar();
        marks_.repeat_start = true;
        break;
      case '}':
        closing_mark().repeat_end = 2;  // the lead sheet's count is worked out as it is played
        close_bar();
        break;
      case 'Z':
        closing_mark().final_bar = true;
        close_bar();
        break;
      default:
        close_bar();
    }
    if (line.kind != '|') end_section();
  }
  void add(const TimeSignature& signature) { current_.meter = signature.meter; }
  // An ending is marked on its first bar only; N0 marks none.
  void add(const Ending& ending) {
    marks_.ending_start = ending.number > 0;
    marks_.ending.clear();
    if (ending.number > 0) marks_.ending.push_back(ending.number);
  }
  // A section mark stands before the bar line of its first bar; one met
  // inside a bar marks the next.
  void add(const SectionMark& mark) {
    if (current_.has_music()) {
      next_section_ = mark.label;
    } else {
      current_.section = {mark.label, true};
    }
  }
  void add(const Segno&) { marks_.segno = true; }
  // The same sign marks where to leave for the coda and where it starts.
  void add(const CodaSign&) { marks_.to_coda = marks_.coda = true; }
  void add(const EndMark&) { end_marks_.push_back(chart_.form.size()); }
  void add(const Comment& comment) {
    const FormWords said = form_words(comment_words(comment.text));
    if (said.jump.jump != Jump::none) {
      pending_jump_ = said.jump;
    } else if (said.fine) {
      marks_.fine = true;
    }
    if (std::uint8_t times = times_written(comment.text)) marks_.times_written = times;
  }
  void add(const BarRepeat& repeat) { current_.repeated_bars = repeat.bars; }
  void add(const Unreadable& text) {
    std::string note = "\"" + text.text + "\"";
    if (last_chord_) note += " after " + last_chord_->root + last_chord_->quality;
    losses_.unreadable.push_back(note);
  }

  FormMarks& closing_mark() {
    if (current_.has_music() || chart_.form.empty()) return marks_;
    return chart_.form.back();
  }

  // Blank cells after a closing bar line ('}', ']', 'Z') and before the next
  // bar line only space the page (a second ending set under the first, the
  // rest of the last line): they are no bar.
  void drop_spacing() {
    bool blank = current_.repeated_bars == 0 &&
                 std::ranges::none_of(current_.cells, [](const WrittenCell& cell) { return cell.starts_chord; });
    if (after_closing_line_ && blank) current_.cells.clear();
  }

  void end_section() {
    if (chart_.form.empty()) return;
    FormMarks& last = chart_.form.back();
    last.section_end = true;
    if (!pending_jump_) return;
    last.jump = pending_jump_->jump;
    last.jump_end = pending_jump_->end;
    last.jump_ending = static_cast<std::uint8_t>(pending_jump_->ending);
    pending_jump_.reset();
  }

  void close_bar() {
    if (!current_.has_music()) return;
    chart_.bars.push_back(std::move(current_));
    chart_.form.push_back(std::exchange(marks_, FormMarks{}));
    current_ = WrittenBar{};
    current_.meter = chart_.bars.back().meter;
    current_.section = {chart_.bars.back().section.label, false};
    if (next_section_) current_.section = {*std::exchange(next_section_, std::nullopt), true};
  }

  Tune& tune_;
  Losses& losses_;
  WrittenChart chart_;
  WrittenBar current_;
  FormMarks marks_;
  std::optional<JumpMark> pending_jump_;
  std::optional<std::string> next_section_;
  bool after_closing_line_ = false;
  std::vector<std::size_t> end_marks_;  // the bars marked with the app's end mark (U)
  std::optional<ChordCell> last_chord_;
  DistinctTexts unwritable_;
};

std::vector<Bar> played_bars(const std::vector<WrittenBar>& written, const std::vector<std::size_t>& order,
                             int& left_out, PlayedSections& sections) {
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
    sections.play(bar.section, !played.chords.empty());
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
  tune.composer = ireal_composer(song.composer);
  tune.style = song.style;
  tune.key = key_name(song.key);
  tune.tempo = song.tempo;
  Losses losses;
  WrittenChart written = BarBuilder(tune, losses).build(song.music);
  // The marks go once played, before the chords of the bars played take
  // their memory.
  PlayOrder order = play(std::exchange(written.form, {}), RepeatReading::lead_sheet);
  int left_out = 0;
  PlayedSections sections;
  tune.bars = played_bars(written.bars, order.bars, left_out, sections);
  tune.sections = sections.sections();
  add_notes(losses, left_out, tune);
  for (std::string& note : unplayed_notes(order.unplayed)) tune.notes.push_back(std::move(note));
  if (order.cut_short) tune.notes.push_back(form_cut_note(written.bars.size()));
  if (tune.bars.empty()) tune.skipped = "empty chart";
  return tune;
}

}  // namespace sorvo::import
