/*
 * Rational arithmetic out of line. Every 64-bit step is checked and throws Failure on overflow,
 * and fractions are rebuilt through of_fraction so that they stay normalised. Comparison
 * cross-multiplies in 128 bits.
 */
#include "theory/rational.h"

#include <numeric>

#include "theory/utils.h"

namespace sorvo {
namespace {

__extension__ typedef __int128 Wide;

[[noreturn]] void overflow() { throw Failure("Rational arithmetic overflow"); }

// The builtins report overflow instead of wrapping, and each check throws through overflow().
std::int64_t checked_add(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) overflow();
  return r;
}

std::int64_t checked_sub(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) overflow();
  return r;
}

std::int64_t checked_mul(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) overflow();
  return r;
}

// Negating INT64_MIN overflows and throws.
std::int64_t checked_neg(std::int64_t a) { return checked_sub(0, a); }

// std::gcd is undefined for INT64_MIN, whose magnitude has no signed value;
// working on unsigned magnitudes gives every 64-bit value a gcd.
std::uint64_t magnitude(std::int64_t a) {
  // Subtracting in unsigned arithmetic wraps to the magnitude: INT64_MIN gives 2^63.
  return a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
}

std::uint64_t gcd_of_magnitudes(std::int64_t a, std::int64_t b) {
  return std::gcd(magnitude(a), magnitude(b));
}

}  // namespace

Rational Rational::of_fraction(std::int64_t num, std::int64_t den) {
  if (den == 0) throw DivisionByZero();
  // The sign moves to the numerator: 6/-4 becomes -6/4, and g = 2 then reduces it to -3/2.
  if (den < 0) {
    num = checked_neg(num);
    den = checked_neg(den);
  }
  // den > 0, so 0 < g <= den fits in a signed value.
  const auto g = static_cast<std::int64_t>(gcd_of_magnitudes(num, den));
  Rational r;
  // A zero numerator has g equal to den, so 0/5 becomes 0/1.
  r.num_ = num / g;
  r.den_ = den / g;
  return r;
}

void Rational::not_whole() const {
  throw Failure("Rational is not a whole number: " + to_string());
}

std::string Rational::to_string() const {
  if (den_ == 1) return std::to_string(num_);
  return std::to_string(num_) + "/" + std::to_string(den_);
}

Rational Rational::add_fractions(Rational a, Rational b) {
  // The inline operator+ sends two whole values here only when their sum overflowed, so
  // checked_add throws.
  if (a.den_ == 1 && b.den_ == 1) return Rational(checked_add(a.num_, b.num_));
  // 1/2 + 1/3 becomes (3 + 2)/6; any product or sum past 64 bits throws before reduction.
  return Rational::of_fraction(
      checked_add(checked_mul(a.num_, b.den_), checked_mul(b.num_, a.den_)),
      checked_mul(a.den_, b.den_));
}

Rational Rational::subtract_fractions(Rational a, Rational b) {
  if (a.den_ == 1 && b.den_ == 1) return Rational(checked_sub(a.num_, b.num_));
  return Rational::of_fraction(
      checked_sub(checked_mul(a.num_, b.den_), checked_mul(b.num_, a.den_)),
      checked_mul(a.den_, b.den_));
}

Rational operator*(Rational a, Rational b) {
  return Rational::of_fraction(checked_mul(a.num_, b.num_), checked_mul(a.den_, b.den_));
}

Rational operator/(Rational a, Rational b) {
  if (b.num_ == 0) throw DivisionByZero();
  // of_fraction fixes the sign of a negative divisor: 1/2 divided by -3 is 1/-6, which becomes
  // -1/6.
  return Rational::of_fraction(checked_mul(a.num_, b.den_), checked_mul(a.den_, b.num_));
}

std::strong_ordering Rational::compare_fractions(Rational a, Rational b) {
  // Compare a.num/a.den with b.num/b.den by cross-multiplying exactly.
  const Wide lhs = static_cast<Wide>(a.num_) * b.den_;
  // Denominators are positive, so the order holds: 1/3 against 2/5 compares 5 with 6.
  const Wide rhs = static_cast<Wide>(b.num_) * a.den_;
  return lhs <=> rhs;
}

Rational mod(Rational a, std::int64_t m) {
  if (m == 0) throw DivisionByZero();
  // The remainder lies in 0..|m|-1 whatever the signs; a positive divisor
  // also keeps INT64_MIN % -1 from trapping.
  if (m < 0) m = checked_neg(m);
  // -7 mod 3: the C++ remainder is -1, which is raised to 2.
  const std::int64_t r = a.to_int() % m;
  return Rational(r < 0 ? r + m : r);
}

Rational gcd(Rational a, Rational b) {
  // Both values must be whole, since to_int throws otherwise.
  const std::uint64_t g = gcd_of_magnitudes(a.to_int(), b.to_int());
  if (g > static_cast<std::uint64_t>(INT64_MAX)) overflow();  // gcd(INT64_MIN, 0)
  return Rational(static_cast<std::int64_t>(g));
}

}  // namespace sorvo
