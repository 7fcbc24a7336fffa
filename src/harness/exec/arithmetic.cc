// Covered by arithmetic_test.cc.
#include "harness/exec/arithmetic.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace korvane {
namespace {

// Computed::error is only a view, so a reason must outlive every result that carries it; string
// literals do.
constexpr std::string_view kDivisionByZero = "division by zero";
constexpr std::string_view kRemainderByZero = "remainder by zero";
constexpr std::string_view kOverflow = "the result does not fit a 32-bit integer";
constexpr std::string_view kNotFinite = "the result is not a finite number";
constexpr std::string_view kTooLarge = "an operand does not fit a 32-bit integer";

template <typename T>
Computed<T> Value(T v) {
  return {v, {}};
}

template <typename T>
Computed<T> Failure(std::string_view why) {
  return {std::nullopt, why};
}

// The range is tested before the cast, which would otherwise lose the upper bits: 65536 * 65536 =
// 4294967296 would turn into 0.
Computed<std::int32_t> Narrow(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    return Failure<std::int32_t>(kOverflow);
  }
  return Value(static_cast<std::int32_t>(v));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Computed<std::int32_t> ComputeInteger(ArithOp op, std::int32_t a, std::int32_t b) {
  // In 64 bits none of the operations below can overflow; the largest product, of two INT32_MIN,
  // is 2^62. It also keeps INT32_MIN / -1 defined: the quotient 2147483648 is then refused by
  // Narrow, while the remainder is simply 0.
  const std::int64_t x = a;
  const std::int64_t y = b;
  switch (op) {
    case ArithOp::kAdd: return Narrow(x + y);
    case ArithOp::kSubtract: return Narrow(x - y);
    case ArithOp::kMultiply: return Narrow(x * y);
    case ArithOp::kDivide:
      if (y == 0) return Failure<std::int32_t>(kDivisionByZero);
      return Narrow(x / y);
    case ArithOp::kRemainder:
      if (y == 0) return Failure<std::int32_t>(kRemainderByZero);
      return Narrow(x % y);
  }
  return Failure<std::int32_t>("unknown operation");
}

Computed<double> ComputeDouble(ArithOp op, double a, double b) {
  double r = 0.0;
  switch (op) {
    case ArithOp::kAdd: r = a + b; break;
    case ArithOp::kSubtract: r = a - b; break;
    case ArithOp::kMultiply: r = a * b; break;
    case ArithOp::kDivide:
      if (b == 0.0) return Failure<double>(kDivisionByZero);
      r = a / b;
      break;
    case ArithOp::kRemainder: {
      // The divisor is tested after truncation, so 0.5 counts as zero. The result of fmod takes
      // the sign of the left operand: -7.9 and 2.1 become fmod(-7, 2) = -1.
      const double divisor = std::trunc(b);
      if (divisor == 0.0) return Failure<double>(kRemainderByZero);
      r = std::fmod(std::trunc(a), divisor);
      break;
    }
  }
  // Catches a result that overflowed, such as 1e308 * 10, and a NaN that came in with an operand.
  if (!std::isfinite(r)) return Failure<double>(kNotFinite);
  return Value(r);
}

Computed<std::int32_t> TruncatedRemainder(double a, double b) {
  const double x = std::trunc(a);
  const double y = std::trunc(b);
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  // The negated form refuses NaN as well, since every comparison with it is false. The casts below
  // need this check: converting a double outside the target range is undefined.
  if (!(x >= kMin && x <= kMax && y >= kMin && y <= kMax)) return Failure<std::int32_t>(kTooLarge);
  return ComputeInteger(ArithOp::kRemainder, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

Computed<double> QuotientFraction(std::int32_t a, std::int32_t b) {
  if (b == 0) return Failure<double>(kRemainderByZero);
  const double q = static_cast<double>(a) / static_cast<double>(b);
  // floor rounds down, so the fraction is not negative even for a negative quotient: -1 / 4 gives
  // -0.25 - (-1) = 0.75.
  return Value(q - std::floor(q));
}

std::optional<std::int32_t> LeadingInteger(std::string_view text) {
  bool negative = false;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // One more than the maximum passes here, because -2147483648 needs that magnitude before its
    // sign is applied; without a minus it is refused below. Testing after each digit also keeps a
    // long run of digits from overflowing the 64-bit value.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

double LeadingDouble(std::string_view text) {
  bool negative = false;
  // std::from_chars accepts no "+", so the sign is taken off here and applied at the end. A second
  // sign, as in "--5", then fails the next check and gives 0.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only a digit or a point may start the number (no "inf", "nan" or hexadecimal forms).
  if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return 0.0;
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    value = std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    // Reached by a lone ".", which passes the check above but holds no digit.
    value = 0.0;
  }
  return negative ? -value : value;
}

int CompareDecimalIntegers(std::string_view a, std::string_view b) {
  // Strips the sign and the leading zeros but keeps the last digit, so "000" becomes "0". The
  // returned view points into the caller's text.
  auto split = [](std::string_view t, bool& negative) {
    negative = !t.empty() && t.front() == '-';
    if (negative) t.remove_prefix(1);
    while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
    if (t == "0") negative = false;  // -0 equals 0
    return t;
  };
  bool neg_a = false;
  bool neg_b = false;
  std::string_view da = split(a, neg_a);
  std::string_view db = split(b, neg_b);
  if (neg_a != neg_b) return neg_a ? -1 : 1;
  int magnitude = 0;
  // Without leading zeros the longer text is the larger number, and texts of equal length order
  // like their digits.
  if (da.size() != db.size()) {
    magnitude = da.size() < db.size() ? -1 : 1;
  } else {
    int c = da.compare(db);
    magnitude = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // Of two negative numbers the one with the larger magnitude is the smaller: for -2 and -10 the
  // magnitude gives -1, the result 1.
  return neg_a ? -magnitude : magnitude;
}

}  // namespace korvane
