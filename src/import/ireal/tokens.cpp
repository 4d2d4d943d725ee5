#include "import/ireal/tokens.h"

#include <array>
#include <cctype>
#include <utility>

namespace sorvo::import::ireal {

namespace {

constexpr std::string_view bar_lines = "|[]{}Z";
constexpr std::string_view page_marks = "Y,f\r\n";
constexpr std::array<std::string_view, 3> quality_words = {"sus", "alt", "add"};
constexpr std::string_view quality_marks = "^-ho+b#0123456789";

bool is_letter(char c) { return c >= 'A' && c <= 'G'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Reader {
 public:
  Reader(std::string_view music, const std::function<void(Token&&)>& take) : rest_(music), take_(take) {}

  void read() {
    while (!rest_.empty()) read_one();
    pass_unreadable();
  }

 private:
  void read_one() {
    char c = rest_.front();
    if (is_letter(c) || c == 'W') return read_chord();
    if (c == '(') return void(skip_alternate());
    if (bar_lines.find(c) != std::string_view::npos) return emit(BarLine{c}, 1);
    if (page_marks.find(c) != std::string_view::npos) return skip(1);
    switch (c) {
      case ' ': return emit(EmptyCell{}, 1);
      case 's': return print_small(true);
      case 'l': return print_small(false);
      case 'n': return emit(NoChordCell{}, 1);
      case 'p': return emit(SlashCell{}, 1);
      case 'x': return emit(BarRepeat{1}, 1);
      case 'r': return emit(BarRepeat{2}, 1);
      case 'S': return emit(Segno{}, 1);
      case 'Q': return emit(CodaSign{}, 1);
      case 'U': return emit(EndMark{}, 1);
      case '*': return read_section_mark();
      case 'T': return read_time_signature();
      case 'N': return read_ending();
      case '<': return read_comment();
      default: return unreadable(1);
    }
  }

  template <typename T>
  void emit(T token, std::size_t length) {
    pass(std::move(token));
    skip(length);
  }

  void pass(Token&& token) {
    pass_unreadable();
    take_(std::move(token));
  }

  // Unreadable characters in a row are one token, passed on when the next
  // token or the end comes.
  void pass_unreadable() {
    if (!unreadable_.text.empty()) take_(std::exchange(unreadable_, Unreadable{}));
  }

  void skip(std::size_t length) { rest_.remove_prefix(std::min(length, rest_.size())); }

  void print_small(bool small) {
    small_ = small;
    skip(1);
  }

  void unreadable(std::size_t length) {
    unreadable_.text.append(rest_.substr(0, length));
    skip(length);
  }

  // T44, T34, T22 ... give count and unit; T12 is 12/8.
  void read_time_signature() {
    if (rest_.size() < 3 || !is_digit(rest_[1]) || !is_digit(rest_[2])) return unreadable(1);
    Meter meter = rest_.substr(1, 2) == "12" ? Meter{12, 8} : Meter{rest_[1] - '0', rest_[2] - '0'};
    if (meter.count == 0 || meter.unit == 0) return unreadable(3);
    emit(TimeSignature{meter}, 3);
  }

  // *A, *i: the mark and its one letter or digit; a '*' before anything
  // else marks nothing.
  void read_section_mark() {
    if (rest_.size() < 2 || !std::isalnum(static_cast<unsigned char>(rest_[1]))) return skip(2);
    emit(SectionMark{std::string(1, rest_[1])}, 2);
  }

  void read_ending() {
    if (rest_.size() < 2 || !is_digit(rest_[1])) return unreadable(1);
    emit(Ending{rest_[1] - '0'}, 2);
  }

  void read_comment() {
    std::size_t close = rest_.find('>');
    if (close == std::string_view::npos) close = rest_.size();
    emit(Comment{std::string(rest_.substr(1, close - 1))}, close + 1);
  }

  // The length of the quality at the start of the text: marks and digits,
  // and the words sus, alt and add.
  static std::size_t quality_length(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size()) {
      std::string_view rest = text.substr(length);
      bool word = false;
      for (std::string_view w : quality_words) word = word || rest.starts_with(w);
      if (word) {
        length += 3;
      } else if (quality_marks.find(rest.front()) != std::string_view::npos) {
        ++length;
      } else {
        break;
      }
    }
    return length;
  }

  // The length of a note name at the start of the text: a letter and an
  // optional flat or sharp; 0 when there is none.
  static std::size_t note_length(std::string_view text) {
    if (text.empty() || !is_letter(text.front())) return 0;
    return text.size() > 1 && (text[1] == 'b' || text[1] == '#') ? 2 : 1;
  }

  // The length of a chord's own text at the start of the text, stars
  // included ("*-^*"); 0 when there is none. It ends at the next star
  // within the bar.
  static std::size_t own_text_length(std::string_view text) {
    if (!text.starts_with('*')) return 0;
    std::size_t close = text.find_first_of("*|[]{}Z", 1);
    return close != std::string_view::npos && text[close] == '*' ? close + 1 : 0;
  }

  void read_chord() {
    std::size_t root = rest_.front() == 'W' ? 1 : note_length(rest_);
    std::size_t quality = quality_length(rest_.substr(root));
    std::size_t own_text = own_text_length(rest_.substr(root + quality));
    std::size_t before_bass = root + quality + own_text;
    std::size_t bass = rest_.substr(before_bass).starts_with('/') ? note_length(rest_.substr(before_bass + 1)) : 0;
    std::string_view text = rest_;
    skip(before_bass + (bass > 0 ? 1 + bass : 0));
    bool has_alternate = skip_alternate();
    std::string_view bass_note = bass > 0 ? text.substr(before_bass + 1, bass) : std::string_view();
    std::string_view written = own_text > 0 ? text.substr(root + quality + 1, own_text - 2) : std::string_view();
    pass(ChordCell{std::string(text.substr(0, root)), std::string(text.substr(root, quality)), std::string(bass_note),
                   std::string(written), has_alternate, small_});
  }

  // An alternate chord in parentheses, printed small above the chord (or
  // above an empty cell); it is no part of the harmony.
  bool skip_alternate() {
    if (!rest_.starts_with('(')) return false;
    std::size_t close = rest_.find(')');
    skip(close == std::string_view::npos ? rest_.size() : close + 1);
    return true;
  }

  std::string_view rest_;
  const std::function<void(Token&&)>& take_;
  Unreadable unreadable_;
  bool small_ = false;
};

}  // namespace

void read_tokens(std::string_view music, const std::function<void(Token&&)>& take) { Reader(music, take).read(); }

}  // namespace sorvo::import::ireal
