#include "theory/rational.h"

#include <numeric>

#include "theory/utils.h"

namespace sorvo {
namespace {

__extension__ typedef __int128 Wide;

[[noreturn]] void overflow() { throw Failure("Rational arithmetic overflow"); }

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

std::int64_t checked_neg(std::int64_t a) { return checked_sub(0, a); }

}  // namespace

Rational Rational::of_fraction(std::int64_t num, std::int64_t den) {
  if (den == 0) throw Division_by_zero();
  if (den < 0) {
    num = checked_neg(num);
    den = checked_neg(den);
  }
  const std::int64_t g = std::gcd(num, den);  // den > 0, so g > 0
  Rational r;
  r.num_ = num / g;
  r.den_ = den / g;
  return r;
}

std::int64_t Rational::to_int() const {
  if (den_ != 1) throw Failure("Rational is not a whole number: " + to_string());
  return num_;
}

std::string Rational::to_string() const {
  if (den_ == 1) return std::to_string(num_);
  return std::to_string(num_) + "/" + std::to_string(den_);
}

Rational operator+(Rational a, Rational b) {
  if (a.den_ == 1 && b.den_ == 1) return Rational(checked_add(a.num_, b.num_));
  return Rational::of_fraction(
      checked_add(checked_mul(a.num_, b.den_), checked_mul(b.num_, a.den_)),
      checked_mul(a.den_, b.den_));
}

Rational operator-(Rational a, Rational b) {
  if (a.den_ == 1 && b.den_ == 1) return Rational(checked_sub(a.num_, b.num_));
  return Rational::of_fraction(
      checked_sub(checked_mul(a.num_, b.den_), checked_mul(b.num_, a.den_)),
      checked_mul(a.den_, b.den_));
}

Rational operator*(Rational a, Rational b) {
  return Rational::of_fraction(checked_mul(a.num_, b.num_), checked_mul(a.den_, b.den_));
}

Rational operator/(Rational a, Rational b) {
  if (b.num_ == 0) throw Division_by_zero();
  return Rational::of_fraction(checked_mul(a.num_, b.den_), checked_mul(a.den_, b.num_));
}

std::strong_ordering operator<=>(Rational a, Rational b) {
  if (a.den_ == b.den_) return a.num_ <=> b.num_;
  // Compare a.num/a.den with b.num/b.den by cross-multiplying exactly.
  const Wide lhs = static_cast<Wide>(a.num_) * b.den_;
  const Wide rhs = static_cast<Wide>(b.num_) * a.den_;
  return lhs <=> rhs;
}

Rational mod(Rational a, std::int64_t m) {
  const std::int64_t r = a.to_int() % m;
  return Rational(r < 0 ? r + m : r);
}

Rational gcd(Rational a, Rational b) {
  const std::int64_t x = a.to_int();
  const std::int64_t y = b.to_int();
  if (x == INT64_MIN || y == INT64_MIN) overflow();
  return Rational(std::gcd(x, y));
}

}  // namespace sorvo
