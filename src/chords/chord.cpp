#include "chords/chord.h"

#include <algorithm>

#include "chords/chord_type.h"
#include "theory/constants.h"
#include "theory/utils.h"

namespace sorvo {

namespace {

// The chord type a suffix names.
IntervalList intervals_of_suffix(std::string_view suffix) {
  if (auto intervals = chord_type::of_string(suffix)) return *intervals;
  throw Failure("Unknown chord type: " + std::string(suffix));
}

std::vector<Note> upper_notes_of(Note root, const IntervalList& chord_type) {
  std::vector<Note> notes;
  notes.reserve(chord_type.size());
  for (Interval interval : chord_type) notes.push_back(root.add_interval(interval));
  return notes;
}

}  // namespace

Chord::Chord(Note root, IntervalList chord_type, Note bass, std::vector<Note> upper_notes)
    : root_(root),
      bass_(bass),
      notes_(std::make_shared<const UpperNotes>(
          UpperNotes{chord_type, std::move(upper_notes), chord_type::to_string(chord_type)})) {}

// ROOT SUFFIX ["/" BASS]: the root takes the longest accidental that follows
// its letter (Bbb7 is Bbb with 7), the suffix runs to the one '/', and the
// bass must be a whole note name.
Chord Chord::of_string(std::string_view text) {
  auto invalid = [&] { return Failure("Invalid chord: " + std::string(text)); };
  if (utils::longest_prefix(constants::letters, text) != 1) throw invalid();
  std::size_t root_length = 1 + utils::longest_prefix(constants::accidentals, text.substr(1));
  Note root = Note::of_string(text.substr(0, root_length));
  std::string_view rest = text.substr(root_length);
  std::size_t slash = rest.find('/');
  std::optional<Note> bass = root;
  if (slash != std::string_view::npos) bass = Note::match(rest.substr(slash + 1));
  if (!bass) throw invalid();
  IntervalList chord_type = intervals_of_suffix(rest.substr(0, slash));
  std::vector<Note> upper_notes = upper_notes_of(root, chord_type);
  return Chord(root, std::move(chord_type), *bass, std::move(upper_notes));
}

std::vector<Note> Chord::notes() const {
  std::vector<Note> notes{root_};
  notes.insert(notes.end(), upper_notes().begin(), upper_notes().end());
  return notes;
}

std::string Chord::to_string() const {
  std::string text = root_.to_string();
  text += notes_->type_name;
  if (bass_ != root_) {
    text += '/';
    text += bass_.to_string();
  }
  return text;
}

int Chord::compare(const Chord& a, const Chord& b) {
  if (a.root_ != b.root_) return utils::sign(a.root_ <=> b.root_);
  return interval_list::compare(a.intervals(), b.intervals());
}

}  // namespace sorvo
