#include "import/jazz/file.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "import/chord_symbol.h"
#include "import/composers.h"
#include "import/distinct_texts.h"
#include "import/held_chords.h"
#include "import/played_sections.h"
#include "import/qualities.h"
#include "import/titles.h"
#include "theory/utils.h"

namespace sorvo::import {

namespace {

// Durations count in 192nds of a whole note, so that dotted values down to
// the thirty-second stay whole.
constexpr int whole_note = 192;

struct WrittenBar {
  Meter meter;
  std::vector<Cell> cells;
  int length() const {
    int sum = 0;
    for (const Cell& cell : cells) sum += cell.length;
    return sum;
  }
};

// A bar as played, with the section it is played in.
struct PlayedBar {
  const WrittenBar* bar;
  BarSection section;
};

// Sections labelled N1, N2, N1V ... are numbered endings of the section
// played before them.
bool is_ending(std::string_view label) {
  return label.size() >= 2 && label[0] == 'N' && label[1] >= '0' && label[1] <= '9';
}

// A numbered variant of a section (A2, B2) is a section of its letter: the
// file writes it apart only because its bars differ.
std::string section_label(std::string_view label) {
  std::size_t end = label.find_last_not_of("0123456789");
  return std::string(end == std::string_view::npos ? label : label.substr(0, end + 1));
}

struct WrittenSection {
  std::string label;
  std::vector<WrittenBar> bars;
};

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// Lines end at a line feed, a carriage return or both.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find_first_of("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return lines;
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

int leading_number(std::string_view text, std::size_t& used) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  used = error == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0;
  return used > 0 ? value : 0;
}

// "*M4/4", "*M6/8"; digits after the unit (a stray '.') are ignored. A meter
// no score uses (over 99 beats, or beats shorter than a 64th) is not read, so
// that a bar's length in 192nds of a whole note stays a small number.
std::optional<Meter> meter_of(std::string_view text) {
  std::size_t used = 0;
  int count = leading_number(text, used);
  if (used == 0 || used >= text.size() || text[used] != '/') return std::nullopt;
  text.remove_prefix(used + 1);
  int unit = leading_number(text, used);
  if (count <= 0 || count > 99 || unit <= 0 || unit > 64) return std::nullopt;
  return Meter{count, unit};
}

// A note name with '-' for flat and '#' for sharp: the letter and the run of
// signs after it. Nothing when the text does not start with A to G.
std::optional<std::string> note_of(std::string_view text, std::size_t& used) {
  used = 0;
  if (text.empty() || text.front() < 'A' || text.front() > 'G') return std::nullopt;
  std::string note(1, text.front());
  for (used = 1; used < text.size() && (text[used] == '-' || text[used] == '#'); ++used) {
    note += text[used] == '-' ? 'b' : '#';
  }
  return note;
}

// "*F:" is F major, "*b-:" B-flat minor.
std::optional<std::string> key_of(std::string_view text) {
  if (!text.ends_with(':') || text.size() < 2) return std::nullopt;
  bool minor = text.front() >= 'a' && text.front() <= 'g';
  std::string upper(text.substr(0, text.size() - 1));
  upper.front() = static_cast<char>(minor ? upper.front() - 'a' + 'A' : upper.front());
  std::size_t used = 0;
  std::optional<std::string> note = note_of(upper, used);
  if (!note || used != upper.size()) return std::nullopt;
  return minor ? *note + "m" : *note;
}

struct Losses {
  int alternates = 0;
  int rests = 0;
  int without_duration = 0;
  int uneven_bars = 0;
  std::vector<std::string> shortened;
  std::vector<std::string> missing_sections;
};

class Reader {
 public:
  explicit Reader(Tune& tune) : tune_(tune) { sections_.push_back({"", {}}); }

  void read(std::string_view text) {
    for (std::string_view line : lines(text)) {
      if (line.starts_with("!!!")) {
        read_reference(line.substr(3));
        continue;
      }
      line = utils::trimmed(line.substr(0, line.find('\t')));
      if (line == "*-") break;
      read_line(line);
    }
    close_bar();
    tune_.unwritable = unwritable_.texts();
  }

  // The bars played once through: the sections in the order of the
  // expansion list, or as written without one; at most the most a tune may
  // grow to, which sets cut.
  std::vector<PlayedBar> played(bool& cut) {
    std::vector<PlayedBar> bars;
    const std::size_t limit = most_played_bars(written_bars());
    std::string playing;  // the label of the section played, which an ending goes on with
    auto play = [&](const WrittenSection& section) {
      const bool ending = is_ending(section.label);
      if (!ending) playing = section_label(section.label);
      for (const WrittenBar& bar : section.bars) {
        if (bars.size() == limit) {
          cut = true;
          return false;
        }
        bars.push_back({&bar, {playing, !ending && &bar == &section.bars.front()}});
      }
      return true;
    };
    if (form_.empty()) {
      for (const WrittenSection& section : sections_) {
        if (!play(section)) break;
      }
      return bars;
    }
    play(sections_.front());
    std::map<std::string, std::vector<std::size_t>> sections_named;
    for (std::size_t i = 1; i < sections_.size(); ++i) sections_named[sections_[i].label].push_back(i);
    std::optional<std::size_t> previous;
    for (const std::string& label : form_) {
      auto named = sections_named.find(label);
      if (named == sections_named.end()) {
        losses_.missing_sections.push_back(label);
        continue;
      }
      const std::size_t section = definition(named->second, previous);
      if (!play(sections_[section])) break;
      previous = section;
    }
    return bars;
  }

  Losses& losses() { return losses_; }

  std::size_t written_bars() const {
    std::size_t written = 0;
    for (const WrittenSection& section : sections_) written += section.bars.size();
    return written;
  }

 private:
  // A reference record, "OTL: title": its code ends at the colon (or at a
  // tab, as some files write it). Composers (COM, or COM1, COM2 ... for
  // several) are joined in the order written; the year of composition is the
  // number ODT starts with.
  void read_reference(std::string_view record) {
    std::size_t code_end = std::min(record.find(':'), record.find('\t'));
    if (code_end == std::string_view::npos) return;
    std::string_view code = record.substr(0, code_end);
    std::string_view value = utils::trimmed(record.substr(code_end + 1));
    if (code == "OTL") {
      tune_.name = natural_order(value);
    } else if (code.starts_with("COM") && !value.empty()) {
      tune_.composer += (tune_.composer.empty() ? "" : "; ") + jazz_composer(value);
    } else if (code == "ODT") {
      std::size_t used = 0;
      int year = leading_number(value, used);
      if (used > 0 && year > 0) tune_.year = year;
    }
  }

  void read_line(std::string_view line) {
    if (line.starts_with("!") || line.starts_with("**") || line.empty()) {
      return;
    } else if (line.starts_with("*>[")) {
      for (std::string_view label : split(line.substr(3, line.find(']') - 3), ',')) {
        form_.emplace_back(utils::trimmed(label));
      }
    } else if (line.starts_with("*>")) {
      close_bar();
      sections_.push_back({std::string(utils::trimmed(line.substr(2))), {}});
    } else if (line.starts_with("*M")) {
      if (std::optional<Meter> meter = meter_of(line.substr(2))) current_.meter = *meter;
    } else if (line.starts_with("*")) {
      std::optional<std::string> key = key_of(line.substr(1));
      if (key && tune_.key.empty()) tune_.key = *key;
    } else if (line.starts_with("=")) {
      close_bar();
    } else {
      read_chord(line);
    }
  }

  // The length of a Humdrum duration at the start of the token: 1 whole, 2
  // half, 4 quarter ..., 0 a breve, each dot adding half the value before.
  int duration(std::string_view token, std::size_t& used) {
    int value = leading_number(token, used);
    if (used == 0) return 0;
    int length = value == 0 ? 2 * whole_note : whole_note / value;
    for (int added = length / 2; used < token.size() && token[used] == '.'; ++used, added /= 2) length += added;
    return length;
  }

  void read_chord(std::string_view token) {
    std::size_t used = 0;
    int length = duration(token, used);
    if (length <= 0) {
      ++losses_.without_duration;
      length = std::max(whole_note / current_.meter.unit, whole_note * current_.meter.count / current_.meter.unit - current_.length());
    }
    token.remove_prefix(used);
    if (token.starts_with('r')) {
      ++losses_.rests;
      current_.cells.push_back({"", length});
      return;
    }
    current_.cells.push_back({symbol_of(token), length});
  }

  // Root, then a quality in words or iReal marks, then "/" and a bass.
  // Parentheses around alterations are dropped (F:7(b9) is F7b9); an
  // alternate chord in parentheses, fermatas (;) and other marks (*) are left
  // out.
  std::string symbol_of(std::string_view token) {
    std::string text;
    for (std::size_t i = 0; i < token.size(); ++i) {
      if (token[i] == '(' && i + 1 < token.size() && token[i + 1] >= 'A' && token[i + 1] <= 'G') {
        ++losses_.alternates;
        std::size_t close = token.find(')', i);
        if (close == std::string_view::npos) break;
        i = close;
      } else if (token[i] != '(' && token[i] != ')' && token[i] != ';' && token[i] != '*') {
        text += token[i];
      }
    }
    std::size_t used = 0;
    std::optional<std::string> root = note_of(text, used);
    if (!root) return unreadable(token);
    std::string_view rest = std::string_view(text).substr(used);
    std::string_view bass_text = rest.substr(std::min(rest.size(), rest.find('/')));
    std::string_view quality = rest.substr(0, rest.size() - bass_text.size());
    if (quality.starts_with(':')) quality.remove_prefix(1);
    std::string bass;
    if (!bass_text.empty()) {
      std::optional<std::string> note = note_of(bass_text.substr(1), used);
      if (!note || used + 1 != bass_text.size()) return unreadable(token);
      bass = *note;
    }
    std::optional<SymbolReading> reading = chord_symbol(*root, qualities::from_word_spelling(quality), bass);
    if (!reading) return unreadable(token);
    if (reading->shortened || reading->respelled) losses_.shortened.push_back(std::string(token) + " read as " + reading->symbol);
    return reading->symbol;
  }

  std::string unreadable(std::string_view token) {
    unwritable_.add(std::string(token));
    return "";
  }

  void close_bar() {
    if (!current_.cells.empty()) {
      int meter_length = whole_note * current_.meter.count / current_.meter.unit;
      if (current_.length() != meter_length) ++losses_.uneven_bars;
      sections_.back().bars.push_back(current_);
    }
    current_.cells.clear();
  }

  // Of the sections of one label, the first written after the previous
  // section played, or else the first.
  static std::size_t definition(const std::vector<std::size_t>& sections, std::optional<std::size_t> previous) {
    if (!previous) return sections.front();
    auto after = std::ranges::upper_bound(sections, *previous);
    return after == sections.end() ? sections.front() : *after;
  }

  Tune& tune_;
  Losses losses_;
  std::vector<WrittenSection> sections_;
  std::vector<std::string> form_;
  WrittenBar current_;
  DistinctTexts unwritable_;
};

void add_notes(const Losses& losses, int left_out, Tune& tune) {
  if (left_out > 0) tune.notes.push_back(counted(left_out, "bar", "bars") + " without a chord left out");
  if (losses.rests > 0) tune.notes.push_back(counted(losses.rests, "rest", "rests") + " held the chord before");
  if (losses.alternates > 0) tune.notes.push_back(counted(losses.alternates, "alternate chord", "alternate chords") + " left out");
  if (losses.without_duration > 0) {
    tune.notes.push_back(counted(losses.without_duration, "chord", "chords") + " without duration filled the bar");
  }
  if (losses.uneven_bars > 0) {
    tune.notes.push_back(counted(losses.uneven_bars, "bar", "bars") + " not filling the meter scaled to fit");
  }
  for (const std::string& label : losses.missing_sections) tune.notes.push_back("section " + label + " not found");
  for (const std::string& text : losses.shortened) tune.notes.push_back(text);
}

}  // namespace

// Some files of the corpus lack the "**jazz" line but open, as every one
// does, with a reference record.
bool is_jazz_file(std::string_view text) {
  return text.find("**jazz") != std::string_view::npos || text.starts_with("!!!");
}

Tune jazz_tune(std::string_view text) {
  Tune tune;
  Reader reader(tune);
  reader.read(text);
  std::string sounding;
  int left_out = 0;
  bool cut = false;
  const std::vector<PlayedBar> played = reader.played(cut);
  tune.bars.reserve(played.size());
  PlayedSections sections;
  for (const auto& [written, section] : played) {
    std::vector<BarChord> chords = chords_of(written->cells, sounding);
    sections.play(section, !chords.empty());
    if (chords.empty()) {
      ++left_out;
      continue;
    }
    sounding = chords.back().symbol;
    tune.bars.push_back({written->meter, std::move(chords)});
  }
  tune.sections = sections.sections();
  add_notes(reader.losses(), left_out, tune);
  if (cut) tune.notes.push_back(form_cut_note(reader.written_bars()));
  if (tune.bars.empty()) tune.skipped = "empty chart";
  return tune;
}

}  // namespace sorvo::import
