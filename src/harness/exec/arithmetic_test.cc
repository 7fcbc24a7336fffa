/*
 * Checks the integer and double operations with their failures, the readers of leading numbers and
 * the comparison of decimal texts. Each row of the two operation tables holds either a value with
 * an empty error or no value with the exact reason, and both parts of the result are compared. The
 * reasons are spelled out here, so rewording one in arithmetic.cc also means changing these tests.
 */
#include "harness/exec/arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace korvane {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct IntCase {
  ArithOp op;
  std::int32_t a, b;
  // Empty when the operation must be refused; `error` then holds the reason.
  std::optional<std::int32_t> value;
  const char* error;
};

TEST(ArithmeticTest, IntegerOperationsTruncateAndRefuseWhatHasNoValue) {
  const IntCase cases[] = {
      {ArithOp::kAdd, 2, 3, 5, ""},
      {ArithOp::kSubtract, 2, 3, -1, ""},
      {ArithOp::kMultiply, -4, 3, -12, ""},
      {ArithOp::kDivide, 7, 2, 3, ""},
      {ArithOp::kDivide, -7, 2, -3, ""},  // toward zero
      {ArithOp::kDivide, 7, -2, -3, ""},
      {ArithOp::kRemainder, 7, 2, 1, ""},
      {ArithOp::kRemainder, -7, 2, -1, ""},  // sign of the left operand
      {ArithOp::kRemainder, 7, -2, 1, ""},
      {ArithOp::kAdd, kMax, 0, kMax, ""},
      {ArithOp::kAdd, kMax, 1, std::nullopt, "the result does not fit a 32-bit integer"},
      {ArithOp::kSubtract, kMin, 1, std::nullopt, "the result does not fit a 32-bit integer"},
      {ArithOp::kMultiply, 65536, 65536, std::nullopt, "the result does not fit a 32-bit integer"},
      {ArithOp::kDivide, kMin, -1, std::nullopt, "the result does not fit a 32-bit integer"},
      {ArithOp::kRemainder, kMin, -1, 0, ""},
      {ArithOp::kDivide, 1, 0, std::nullopt, "division by zero"},
      {ArithOp::kRemainder, 1, 0, std::nullopt, "remainder by zero"},
  };
  for (const auto& c : cases) {
    Computed<std::int32_t> r = ComputeInteger(c.op, c.a, c.b);
    // A scoped enum does not convert to a printable type by itself, so a failure shows the
    // operation as its number, from 0 for kAdd to 4 for kRemainder.
    EXPECT_EQ(r.value, c.value) << c.a << " op" << static_cast<int>(c.op) << " " << c.b;
    EXPECT_EQ(r.error, c.error) << c.a << " op" << static_cast<int>(c.op) << " " << c.b;
  }
}

struct DoubleCase {
  ArithOp op;
  double a, b;
  std::optional<double> value;
  const char* error;
};

TEST(ArithmeticTest, DoubleOperationsWithTheTruncatedRemainder) {
  const DoubleCase cases[] = {
      {ArithOp::kAdd, 1.5, 2.25, 3.75, ""},
      {ArithOp::kSubtract, 1.5, 2.25, -0.75, ""},
      {ArithOp::kMultiply, 1.5, -2.0, -3.0, ""},
      {ArithOp::kDivide, 7.0, 2.0, 3.5, ""},
      {ArithOp::kRemainder, 7.9, 2.9, 1.0, ""},   // 7 % 2
      {ArithOp::kRemainder, -7.9, 2.1, -1.0, ""},  // -7 % 2
      {ArithOp::kRemainder, 1e12 + 5, 1e12, 5.0, ""},  // beyond 32 bits, still exact
      {ArithOp::kDivide, 1.0, 0.0, std::nullopt, "division by zero"},
      {ArithOp::kRemainder, 5.0, 0.5, std::nullopt, "remainder by zero"},  // 0.5 truncates to 0
      {ArithOp::kMultiply, 1e308, 10.0, std::nullopt, "the result is not a finite number"},
  };
  for (const auto& c : cases) {
    Computed<double> r = ComputeDouble(c.op, c.a, c.b);
    // Compared without a tolerance, because a double holds each expected value exactly. Operands
    // such as 7.9 are not exact, but truncation makes them whole before the remainder is taken.
    EXPECT_EQ(r.value, c.value) << c.a << " op" << static_cast<int>(c.op) << " " << c.b;
    EXPECT_EQ(r.error, c.error) << c.a << " op" << static_cast<int>(c.op) << " " << c.b;
  }
}

TEST(ArithmeticTest, RemainderRulesOfDivide) {
  EXPECT_EQ(TruncatedRemainder(7.5, 2.0).value, 1);
  EXPECT_EQ(TruncatedRemainder(-7.5, 2.0).value, -1);
  // 3e10 lies above 2147483647, so it is refused before any remainder is computed.
  EXPECT_EQ(TruncatedRemainder(3e10, 7.0).error, "an operand does not fit a 32-bit integer");
  // 0.9 passes the range check and becomes 0 only by truncation, so this reason comes from
  // ComputeInteger.
  EXPECT_EQ(TruncatedRemainder(7.0, 0.9).error, "remainder by zero");
  EXPECT_EQ(QuotientFraction(7, 2).value, 0.5);
  EXPECT_EQ(QuotientFraction(-7, 2).value, 0.5);  // -3.5 - floor(-3.5)
  EXPECT_EQ(QuotientFraction(8, 2).value, 0.0);
  EXPECT_EQ(QuotientFraction(7, 0).error, "remainder by zero");
}

TEST(ArithmeticTest, LeadingValuesOfOperandTexts) {
  const std::pair<const char*, std::optional<std::int32_t>> integers[] = {
      {"12", 12},   {"-12", -12}, {"+7", 7},        {"12abc", 12},          {"abc", 0},
      {"", 0},      {"-", 0},     {"3.9", 3},       {"2147483647", kMax},   {"-2147483648", kMin},
      {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  // The row with twenty nines would not fit 64 bits either, so it passes only if reading gives up
  // while the digits are still coming in.
  for (const auto& [text, value] : integers) EXPECT_EQ(LeadingInteger(text), value) << text;

  const std::pair<const char*, double> doubles[] = {
      {"1.5", 1.5}, {"-2.25", -2.25}, {".5", 0.5}, {"-.5", -0.5}, {"5.", 5.0}, {"3", 3.0},
      {"1.5.2", 1.5}, {"2e3", 2000.0}, {"x1", 0.0}, {"", 0.0}, {".", 0.0}, {"inf", 0.0}, {"nan", 0.0},
  };
  // Reading stops at the first character that cannot continue the number, so "1.5.2" gives 1.5;
  // "inf" and "nan" give 0 because they start with a letter.
  for (const auto& [text, value] : doubles) EXPECT_EQ(LeadingDouble(text), value) << text;
}

// The rows with eleven digits do not fit 32 bits, and the rows with leading zeros or "-0" have
// equal values in different spellings, so neither a 32-bit conversion nor a plain text comparison
// would pass.
TEST(ArithmeticTest, DecimalIntegersCompareByValueAtAnyLength) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"10", "010", 0},  {"-0", "0", 0},   {"2", "10", -1}, {"-2", "-10", 1}, {"-1", "1", -1},
      {"99999999999", "1", 1}, {"-99999999999", "-99999999998", -1}, {"007", "7", 0},
  };
  for (const auto& [a, b, r] : cases) {
    EXPECT_EQ(CompareDecimalIntegers(a, b), r) << a << " vs " << b;
    // Swapping the operands must negate the result, so each row also tests the opposite order, and
    // equal values must give 0 both ways.
    EXPECT_EQ(CompareDecimalIntegers(b, a), -r) << b << " vs " << a;
  }
}

}  // namespace
}  // namespace korvane
