/*
 * Checks Rational, an exact fraction of 64-bit integers kept in lowest terms with a positive
 * denominator, together with the whole-number helpers mod and gcd. Arithmetic and comparison must
 * be exact; results that do not fit 64 bits fail with "Rational arithmetic overflow" rather than
 * wrapping. Operations meant for whole values reject fractions with a message that names the
 * value, and any zero divisor throws DivisionByZero.
 */
#include "theory/rational.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "support/failure_message.h"
#include "theory/utils.h"

namespace sorvo {
namespace {

// The int64 limits are the values where sign changes and cross products stop fitting, so the edge
// rows use them.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

Rational q(std::int64_t num, std::int64_t den) { return Rational::of_fraction(num, den); }

using testing::failure_message;

TEST(Rational, KeepsLowestTermsWithAPositiveDenominator) {
  struct Row {
    std::int64_t num, den;
    std::int64_t want_num, want_den;
    const char* text;
  };
  // kMin is -2^63, whose only prime factor is 2: over 2 it reduces to -2^62, while over 3 it
  // cannot reduce. A whole value prints without "/1", and zero over anything becomes 0/1.
  const Row rows[] = {
      {2, 4, 1, 2, "1/2"},   {3, -6, -1, 2, "-1/2"}, {-3, -6, 1, 2, "1/2"},
      {0, -5, 0, 1, "0"},    {8, 4, 2, 1, "2"},      {kMin, 2, kMin / 2, 1, "-4611686018427387904"},
      {kMin, 3, kMin, 3, "-9223372036854775808/3"}, {7, 1, 7, 1, "7"},
  };
  for (const Row& r : rows) {
    const Rational x = q(r.num, r.den);
    EXPECT_EQ(x.num(), r.want_num) << r.num << "/" << r.den;
    EXPECT_EQ(x.den(), r.want_den) << r.num << "/" << r.den;
    EXPECT_EQ(x.to_string(), r.text);
  }
  EXPECT_EQ(q(6, 3), Rational(2));
  EXPECT_TRUE(q(6, 3).is_whole());
  EXPECT_FALSE(q(1, 3).is_whole());
}

TEST(Rational, ArithmeticIsExact) {
  struct Row {
    Rational got, want;
  };
  const Row rows[] = {
      {q(1, 2) + q(1, 3), q(5, 6)},       {q(1, 2) + q(1, 2), Rational(1)},
      {Rational(3) + Rational(4), 7},     {q(1, 2) - q(3, 4), q(-1, 4)},
      {Rational(2) - Rational(5), -3},    {q(2, 3) * q(9, 4), q(3, 2)},
      {q(-1, 2) * Rational(4), -2},       {q(1, 2) / q(1, 4), 2},
      {Rational(3) / Rational(-6), q(-1, 2)}, {Rational(0) / Rational(7), 0},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.got.to_string() << " vs " << r.want.to_string();
  Rational t = 4;
  t += q(1, 2);
  EXPECT_EQ(t, q(9, 2));
}

TEST(Rational, OrdersByValue) {
  EXPECT_LT(q(1, 3), q(1, 2));
  EXPECT_LT(q(-1, 2), q(1, 3));
  EXPECT_LT(q(-2, 3), q(-1, 2));
  EXPECT_LT(Rational(2), q(5, 2));
  // The two values differ by just over one at the int64 limit, where kMax times kMax would not
  // fit, so this checks comparison stays exact at the edge.
  EXPECT_GT(Rational(kMax), q(kMax - 1, kMax));
  EXPECT_EQ(q(2, 6) <=> q(1, 3), std::strong_ordering::equal);
  EXPECT_NE(q(1, 3), q(1, 2));
}

TEST(Rational, ModIsNeverNegative) {
  struct Row {
    std::int64_t a, m, want;
  };
  const Row rows[] = {
      {17, 16, 1}, {16, 16, 0}, {-1, 12, 11}, {-16, 16, 0}, {-17, 16, 15},
      {5, -3, 2},  {-5, -3, 1}, {kMin, -1, 0}, {0, 4, 0},
  };
  // The result lies in 0 up to |m| even for a negative m: -17 mod 16 is 15 and -5 mod -3 is 1, not
  // -2; kMin mod -1 is 0 with no overflow.
  for (const Row& r : rows) EXPECT_EQ(mod(r.a, r.m), Rational(r.want)) << r.a << " mod " << r.m;
}

TEST(Rational, GcdOfWholeValues) {
  EXPECT_EQ(gcd(12, 18), Rational(6));
  EXPECT_EQ(gcd(-4, 6), Rational(2));
  EXPECT_EQ(gcd(7, 0), Rational(7));
  EXPECT_EQ(gcd(-7, 0), Rational(7));
  EXPECT_EQ(gcd(0, 0), Rational(0));
  EXPECT_EQ(gcd(kMin, 3), Rational(1));
  // The expected 2^62 is written as kMin / 2 * -1 because -kMin itself does not fit int64.
  EXPECT_EQ(gcd(kMin, kMin / 2), Rational(kMin / 2 * -1));
}

TEST(Rational, OverflowFailsRatherThanWrapping) {
  const std::string overflow = "Rational arithmetic overflow";
  EXPECT_EQ(failure_message([] { return Rational(kMax) + Rational(1); }), overflow);
  EXPECT_EQ(failure_message([] { return Rational(kMin) - Rational(1); }), overflow);
  EXPECT_EQ(failure_message([] { return Rational(kMax) * Rational(2); }), overflow);
  // The denominators are coprime, so the common denominator kMax times (kMax - 1) cannot be held.
  EXPECT_EQ(failure_message([] { return q(1, kMax) + q(1, kMax - 1); }), overflow);
  EXPECT_EQ(failure_message([] { return Rational(kMin) / Rational(-1); }), overflow);
  // A positive denominator here would need -kMin, which does not fit; likewise gcd(kMin, 0) would
  // be 2^63.
  EXPECT_EQ(failure_message([] { return q(1, kMin); }), overflow);
  EXPECT_EQ(failure_message([] { return gcd(kMin, 0); }), overflow);
  EXPECT_EQ(failure_message([] { return gcd(kMin, kMin); }), overflow);
  EXPECT_EQ(failure_message([] { return mod(1, kMin); }), overflow);
}

TEST(Rational, WholeOnlyOperationsRejectFractions) {
  EXPECT_EQ(Rational(-9).to_int(), -9);
  // The message gives the offending value in its lowest-terms text, as to_string prints it.
  EXPECT_EQ(failure_message([] { return q(1, 2).to_int(); }), "Rational is not a whole number: 1/2");
  EXPECT_EQ(failure_message([] { return mod(q(-7, 2), 4); }), "Rational is not a whole number: -7/2");
  EXPECT_EQ(failure_message([] { return gcd(q(1, 3), 2); }), "Rational is not a whole number: 1/3");
}

TEST(Rational, ZeroDivisorsRaiseDivisionByZero) {
  // Division by zero is its own exception type, so these are checked by type, not by message.
  EXPECT_THROW(q(1, 0), DivisionByZero);
  EXPECT_THROW(Rational(1) / Rational(0), DivisionByZero);
  EXPECT_THROW(mod(5, 0), DivisionByZero);
}

}  // namespace
}  // namespace sorvo
