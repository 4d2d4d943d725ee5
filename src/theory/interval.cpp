/*
 * Reads and writes interval text as an accidental from the shared table followed by a degree
 * 1..13. The result is stored as a degree index and an alteration.
 */
#include "theory/interval.h"

#include <algorithm>

#include "theory/constants.h"
#include "theory/utils.h"

namespace sorvo {

using constants::accidentals;

namespace {

// A degree number 1..13 in decimal, without sign or leading zero; 0 when the
// text is anything else.
int degree_of(std::string_view digits) {
  // Leading zeros and third digits fail: "07" and "100" both give 0.
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return 0;
  if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return 0;
  int degree = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
  return degree <= 13 ? degree : 0;
}

}  // namespace

Outcome<Interval> Interval::read(std::string_view text) {
  // The longest accidental prefix is taken, so "bb3" reads as "bb" and 3, not as "b" and "b3".
  std::string_view accidental = text.substr(0, utils::longest_prefix(accidentals, text));
  const int degree = degree_of(text.substr(accidental.size()));
  const std::optional<int> alteration = constants::alteration_of(accidental);
  if (degree == 0 || !alteration) return Failure("Invalid interval: " + std::string(text));
  // "b7" gives index 6 and alteration -1.
  return Interval(degree - 1, *alteration);
}

Interval Interval::of_string(std::string_view text) { return value_or_throw(read(text)); }

Interval Interval::of_i_alt(int i, int alt) {
  if (i < 0 || i > 12) throw Failure("Invalid i: " + std::to_string(i));
  if (alt < -2 || alt > 2) throw Failure("Invalid alt: " + std::to_string(alt));
  return Interval(i, alt);
}

std::string Interval::to_string() const {
  return std::string(accidentals[alt_ + 2]) + std::to_string(i_ + 1);
}


// Distinct for each of the 65 intervals: i 0..12 times 5, plus alt+2 in 0..4, fills 0..64.
std::size_t Interval::hash() const { return static_cast<std::size_t>(i_ * 5 + alt_ + 2); }

}  // namespace sorvo
