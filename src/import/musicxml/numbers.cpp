/*
 * Parses the numeric text of MusicXML elements. whole_number accepts an int with an optional sign
 * and a point followed only by zeros. decimal builds an exact Rational from digits with an
 * optional point, bounded so that the 64-bit numerator cannot overflow.
 */
#include "import/musicxml/numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "theory/utils.h"

namespace sorvo::import::musicxml {

std::optional<int> whole_number(std::string_view text) {
  text = utils::trimmed(text);
  // std::from_chars rejects a leading '+', so it is dropped first.
  if (text.starts_with('+')) text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  std::string_view rest(end, static_cast<std::size_t>(text.data() + text.size() - end));
  // Example: "2.00" leaves ".00" after the parsed 2 and is accepted, as is "2."; "2.5" leaves ".5"
  // and is rejected.
  if (rest.starts_with('.') && rest.find_first_not_of('0', 1) == std::string_view::npos) rest = {};
  if (!rest.empty()) return std::nullopt;
  return value;
}

std::optional<Rational> decimal(std::string_view text) {
  text = utils::trimmed(text);
  bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  std::size_t point = std::min(text.find('.'), text.size());
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point < text.size() ? text.substr(point + 1) : std::string_view();
  // At most nine whole digits and six decimals make fifteen digits, well within int64. "" and "."
  // are rejected; "5." and ".5" are accepted.
  if ((whole.empty() && fraction.empty()) || whole.size() > 9 || fraction.size() > 6) return std::nullopt;
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  for (char digit : whole) {
    if (digit < '0' || digit > '9') return std::nullopt;
    numerator = numerator * 10 + (digit - '0');
  }
  for (char digit : fraction) {
    if (digit < '0' || digit > '9') return std::nullopt;
    numerator = numerator * 10 + (digit - '0');
    denominator *= 10;
  }
  // Example: "-1.5" gives numerator -15 over denominator 10.
  return Rational::of_fraction(negative ? -numerator : numerator, denominator);
}

}  // namespace sorvo::import::musicxml
