// Exact rational numbers: every time and duration is counted in beats with
// one of these. Values are kept normalised (lowest terms, positive
// denominator), so equal numbers have equal fields. An arithmetic result that
// does not fit in 64 bits throws Failure rather than wrapping round.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace sorvo {

class Rational {
 public:
  Rational() = default;
  Rational(std::int64_t whole) : num_(whole) {}  // NOLINT: implicit on purpose
  static Rational of_fraction(std::int64_t num, std::int64_t den);

  std::int64_t num() const { return num_; }
  std::int64_t den() const { return den_; }
  bool is_whole() const { return den_ == 1; }
  // The value as an integer; throws Failure when it is not whole.
  std::int64_t to_int() const {
    if (den_ != 1) not_whole();
    return num_;
  }
  std::string to_string() const;

  // Whole numbers, the common case, are added and compared here; fractions
  // go through the general forms.
  friend Rational operator+(Rational a, Rational b) {
    std::int64_t sum;
    if (a.den_ == 1 && b.den_ == 1 && !__builtin_add_overflow(a.num_, b.num_, &sum)) return sum;
    return add_fractions(a, b);
  }
  friend Rational operator-(Rational a, Rational b) {
    std::int64_t difference;
    if (a.den_ == 1 && b.den_ == 1 && !__builtin_sub_overflow(a.num_, b.num_, &difference)) {
      return difference;
    }
    return subtract_fractions(a, b);
  }
  friend Rational operator*(Rational a, Rational b);
  // Throws DivisionByZero for a zero divisor.
  friend Rational operator/(Rational a, Rational b);
  Rational& operator+=(Rational b) { return *this = *this + b; }

  friend bool operator==(Rational a, Rational b) = default;
  friend std::strong_ordering operator<=>(Rational a, Rational b) {
    if (a.den_ == b.den_) return a.num_ <=> b.num_;
    return compare_fractions(a, b);
  }

 private:
  [[noreturn]] void not_whole() const;
  static Rational add_fractions(Rational a, Rational b);
  static Rational subtract_fractions(Rational a, Rational b);
  static std::strong_ordering compare_fractions(Rational a, Rational b);

  std::int64_t num_ = 0;
  std::int64_t den_ = 1;
};

// The mathematical remainder of a whole value: in 0..|m|-1, never negative.
// Throws DivisionByZero for m = 0.
Rational mod(Rational a, std::int64_t m);
// Greatest common divisor of two whole values (gcd(x, 0) = x), never negative.
Rational gcd(Rational a, Rational b);

}  // namespace sorvo
