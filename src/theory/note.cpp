/*
 * Spells notes from text and moves them by intervals. Each result takes its letter first, then the
 * alteration that reaches the wanted pitch, and it fails past a double accidental. interval_table
 * works out every note-to-note interval once, and try_sub_note reads from that table.
 */
#include "theory/note.h"

#include <array>

#include "theory/constants.h"
#include "theory/utils.h"

namespace sorvo {

using constants::accidentals;
using constants::letters;
using constants::semitones;

namespace {

// The alteration that brings a letter `natural` semitones away to `wanted`
// semitones away, or nothing when it would pass a double sharp or flat.
std::optional<int> alteration_between(int wanted, int natural) {
  // Folds the difference into -2..9, so a flat wraps from 11: wanted 11 against natural 0 gives
  // -1, and wanted 3 against natural 2 gives 1.
  int alt = utils::mod(wanted - natural + 2, 12) - 2;
  if (alt < -2 || alt > 2) return std::nullopt;
  return alt;
}

// The interval from b up to a, worked out from the spelling.
std::optional<Interval> interval_between(Note a, Note b) {
  // The letter distance sets the degree and the semitone distance sets its alteration: E over C is
  // 3, Eb over C is b3, and C over B# is bb2.
  int degree = utils::mod(a.n() - b.n(), 7);
  int distance = utils::mod(semitones[a.n()] + a.alt() - (semitones[b.n()] + b.alt()), 12);
  if (auto alt = alteration_between(distance, semitones[degree])) return Interval::of_i_alt(degree, *alt);
  return std::nullopt;
}

}  // namespace

std::optional<Note> Note::match(std::string_view text) {
  // Only a capital letter matches, and the rest of the text must be a whole accidental, so "Cx"
  // fails.
  const std::optional<int> letter = utils::index_of<std::string_view>(letters, text.substr(0, 1));
  if (!letter) return std::nullopt;
  const std::optional<int> alteration = constants::alteration_of(text.substr(1));
  if (!alteration) return std::nullopt;
  return Note(*letter, *alteration);
}

Note Note::of_string(std::string_view text) {
  if (auto note = match(text)) return *note;
  throw Failure("Invalid note: " + std::string(text));
}

Note Note::of_n_alt(int n, int alt) {
  if (n < 0 || n > 6) throw Failure("Invalid n: " + std::to_string(n));
  if (alt < -2 || alt > 2) throw Failure("Invalid alt: " + std::to_string(alt));
  return Note(n, alt);
}

std::string Note::to_string() const {
  std::string text(letters[n_]);
  text += accidentals[alt_ + 2];
  return text;
}


Outcome<Note> Note::try_add_interval(Interval interval) const {
  int n = utils::mod(n_ + interval.i(), 7);
  // Bb + 3: letter D lies 3 semitones above natural B, and alt -1 plus 4 wants 3, so the result is
  // D.
  int natural = utils::mod(semitones[n] - semitones[n_], 12);
  if (auto alt = alteration_between(alt_ + interval.semi(), natural)) return Note(n, *alt);
  return Failure(to_string() + " + " + interval.to_string() + " results in invalid note");
}

Note Note::add_interval(Interval interval) const { return value_or_throw(try_add_interval(interval)); }

std::optional<Note> Note::try_sub_interval(Interval interval) const {
  int n = utils::mod(n_ - interval.i(), 7);
  // C - 3: letter A's natural lies 3 below C, and 0 + 3 against 4 gives -1, so the result is Ab.
  int natural = utils::mod(semitones[n_] - semitones[n], 12);
  if (auto alt = alteration_between(alt_ + natural, interval.semi())) return Note(n, *alt);
  return std::nullopt;
}

Note Note::sub_interval(Interval interval) const {
  if (auto note = try_sub_interval(interval)) return *note;
  throw Failure(to_string() + " - " + interval.to_string() + " results in invalid note");
}

Note::IntervalTable Note::interval_table() {
  IntervalTable table;
  // Row a is the upper note: entry a*35+b is at(a) minus at(b), as try_sub_note indexes it.
  for (int a = 0; a < count; ++a) {
    for (int b = 0; b < count; ++b) {
      table[a * count + b] = interval_between(at(a), at(b));
    }
  }
  return table;
}

void Note::invalid_interval(Note b) const {
  throw Failure(to_string() + " - " + b.to_string() + " results in invalid interval");
}

}  // namespace sorvo
