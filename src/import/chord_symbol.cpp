#include "import/chord_symbol.h"

#include <cstdlib>

#include "chords/chord.h"
#include "chords/chord_qualities.h"
#include "theory/constants.h"
#include "theory/note.h"
#include "theory/utils.h"

namespace sorvo::import {

namespace {

// The analyser's own reading of the symbol, in its canonical spelling; none
// when the analyser cannot read it.
std::optional<std::string> canonical(const std::string& text) {
  const Outcome<Chord> chord = Chord::read(text);
  if (const Chord* read = std::get_if<Chord>(&chord)) return read->to_string();
  return std::nullopt;
}

// The note on the neighbouring letter that sounds the same, the way its
// accidentals point: Fbb is Eb, E## is F#, B# is C, Db is C#; a natural note
// or a text that is no note stays as it is.
std::string on_neighbouring_letter(std::string_view text) {
  const std::optional<Note> note = Note::match(text);
  if (!note || note->alt() == 0) return std::string(text);
  const int letter = (note->n() + (note->alt() > 0 ? 1 : 6)) % 7;
  return Note::of_n_alt(letter, utils::mod(note->semi() - constants::semitones[letter] + 6, 12) - 6).to_string();
}

// A double sharp or flat on the neighbouring letter: the analysis measures
// roots from each other and from keys, which a double accidental leaves
// without a spelling.
std::string with_one_accidental(std::string_view text) {
  const std::optional<Note> note = Note::match(text);
  return note && std::abs(note->alt()) == 2 ? on_neighbouring_letter(text) : std::string(text);
}

std::string symbol_text(std::string_view root, std::string_view intervals, std::string_view bass) {
  std::string text = std::string(root).append(":").append(intervals);
  if (!bass.empty()) text.append("/").append(bass);
  return text;
}

}  // namespace

std::optional<SymbolReading> chord_symbol(std::string_view root, std::string_view quality, std::string_view bass) {
  bool shortened = false;
  std::optional<std::string_view> intervals = chord_qualities::intervals(quality);
  for (std::size_t length = quality.size() - 1; !intervals && length > 0 && length < quality.size(); --length) {
    intervals = chord_qualities::intervals(quality.substr(0, length));
    shortened = true;
  }
  if (!intervals) return std::nullopt;
  std::optional<SymbolReading> symbol = interval_symbol(root, *intervals, bass);
  if (symbol) symbol->shortened = shortened;
  return symbol;
}

std::optional<SymbolReading> interval_symbol(std::string_view root, std::string_view intervals, std::string_view bass) {
  std::string new_root = with_one_accidental(root);
  const std::string new_bass = with_one_accidental(bass);
  std::optional<std::string> symbol = canonical(symbol_text(new_root, intervals, new_bass));
  if (!symbol) {
    // A chord whose notes have no spelling on its root (B#aug would need an
    // F###) is spelled on the root's other name.
    new_root = on_neighbouring_letter(new_root);
    symbol = canonical(symbol_text(new_root, intervals, new_bass));
  }
  if (!symbol) return std::nullopt;
  return SymbolReading{*symbol, false, new_root != root || new_bass != bass};
}

}  // namespace sorvo::import
