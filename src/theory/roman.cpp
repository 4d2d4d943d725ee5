/*
 * Reads and writes numerals as an accidental followed by I..VII. Each numeral is held as the note
 * with that letter index and alteration. Conversions to intervals and numerals keep the same index
 * pair.
 */
#include "theory/roman.h"

#include <array>

#include "theory/constants.h"
#include "theory/utils.h"

namespace sorvo {

using constants::accidentals;

namespace {

// Numerals by degree index: I is 0, VII is 6.
constexpr std::array<std::string_view, 7> numerals = {"I", "II", "III", "IV", "V", "VI", "VII"};

}  // namespace

Roman Roman::of_string(std::string_view text) {
  std::string_view accidental = text.substr(0, utils::longest_prefix(accidentals, text));
  // The rest of the text must be a whole numeral, so "IVm" fails; "bVII" holds Bb.
  const std::optional<int> degree = utils::index_of<std::string_view>(numerals, text.substr(accidental.size()));
  const std::optional<int> alteration = constants::alteration_of(accidental);
  if (!degree || !alteration) throw Failure("Invalid roman: " + std::string(text));
  return Roman(Note::of_n_alt(*degree, *alteration));
}

Roman Roman::of_interval(Interval interval) {
  // Compound intervals, with index 7..12 such as 9, have no numeral.
  if (interval.i() > 6) throw Failure("Invalid i: " + std::to_string(interval.i()));
  return Roman(Note::of_n_alt(interval.i(), interval.alt()));
}

std::size_t Roman::numeral_length(std::string_view text) {
  // The longest numeral is taken, so "VII" is not read as "V".
  return utils::longest_prefix(numerals, text);
}

Interval Roman::to_interval() const { return Interval::of_i_alt(note_.n(), note_.alt()); }

std::string Roman::to_string() const {
  std::string text(accidentals[note_.alt() + 2]);
  text += numerals[note_.n()];
  return text;
}

// Throws through of_n_alt for a degree outside 1..7 or an alteration outside -2..2.
std::string Numeral::text() const { return Roman::of_numeral(*this).to_string(); }

}  // namespace sorvo
