/*
 * Parses chord symbols into a root, a chord type and a bass, and prints and compares them. read
 * splits the text, resolves the suffix through chord_type::read, then builds the upper notes by
 * adding each interval to the root. The constructor packs the intervals, those notes and the
 * printed type name into one immutable block that every copy of the chord shares. Each step
 * returns the first Failure it meets instead of throwing; of_string is the throwing form.
 */
#include "chords/chord.h"

#include <algorithm>

#include "chords/chord_type.h"
#include "theory/constants.h"
#include "theory/utils.h"

namespace sorvo {

namespace {

// Adds each interval to the root in the order of the list, so the upper notes follow that order;
// the first interval the root cannot take ends the whole read with its failure.
Outcome<std::vector<Note>> upper_notes_of(Note root, const IntervalList& chord_type) {
  std::vector<Note> notes;
  notes.reserve(chord_type.size());
  for (Interval interval : chord_type) {
    Outcome<Note> note = root.try_add_interval(interval);
    if (const Failure* failure = std::get_if<Failure>(&note)) return *failure;
    notes.push_back(std::get<Note>(note));
  }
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
Outcome<Chord> Chord::read(std::string_view text) {
  const Failure invalid("Invalid chord: " + std::string(text));
  // Exactly one letter must open the text, so empty text or a leading accidental fails here.
  if (utils::longest_prefix(constants::letters, text) != 1) return invalid;
  // Accidentals are taken greedily: for "Bbb7" the letter B and "bb" give root_length 3 and leave
  // "7" as the suffix.
  std::size_t root_length = 1 + utils::longest_prefix(constants::accidentals, text.substr(1));
  const std::optional<Note> root = Note::match(text.substr(0, root_length));
  std::string_view rest = text.substr(root_length);
  std::size_t slash = rest.find('/');
  // Without a slash the bass is the root, which makes to_string print no "/bass".
  std::optional<Note> bass = root;
  // Everything after the first slash must match one note name, or the read fails below.
  if (slash != std::string_view::npos) bass = Note::match(rest.substr(slash + 1));
  if (!root || !bass) return invalid;
  // With no slash, substr(0, npos) takes the whole rest as the suffix.
  Outcome<IntervalList> chord_type = chord_type::read(rest.substr(0, slash));
  if (const Failure* failure = std::get_if<Failure>(&chord_type)) return *failure;
  IntervalList& intervals = std::get<IntervalList>(chord_type);
  Outcome<std::vector<Note>> upper_notes = upper_notes_of(*root, intervals);
  if (const Failure* failure = std::get_if<Failure>(&upper_notes)) return *failure;
  return Chord(*root, std::move(intervals), *bass, std::move(std::get<std::vector<Note>>(upper_notes)));
}

Chord Chord::of_string(std::string_view text) { return value_or_throw(read(text)); }

std::vector<Note> Chord::notes() const {
  std::vector<Note> notes{root_};
  notes.insert(notes.end(), upper_notes().begin(), upper_notes().end());
  return notes;
}

std::string Chord::to_string() const {
  std::string text = root_.to_string();
  text += notes_->type_name;
  // A bass equal to the root is not printed, so "C/C" prints as "C".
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
