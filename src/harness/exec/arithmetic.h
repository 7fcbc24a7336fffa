// The arithmetic of Math and Eval: 32-bit integer and double operations with their failures, and the
// "leading decimal value" readers that Eval and conditions apply to operand texts.
//
// Integer operations are checked: a division or remainder by zero and a result outside 32 bits fail
// with a reason instead of wrapping or trapping, so a script never sees a silently wrong number.
// Double operations fail on a zero divisor and on a result that is not a finite number. Pure
// functions, no state.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane {

enum class ArithOp { kAdd, kSubtract, kMultiply, kDivide, kRemainder };

/// A computed value, or the reason why there is none.
template <typename T>
struct Computed {
  std::optional<T> value;
  std::string_view error;  ///< "division by zero", ...; empty when there is a value
};

/// a op b in 32 bits: the quotient truncates toward zero, the remainder has the sign of `a`.
Computed<std::int32_t> ComputeInteger(ArithOp op, std::int32_t a, std::int32_t b);

/// a op b as doubles; the remainder is the integer remainder of both values truncated toward zero.
Computed<double> ComputeDouble(ArithOp op, double a, double b);

/// The integer remainder of the two doubles truncated toward zero, as a 32-bit integer (both truncated
/// values must fit 32 bits).
Computed<std::int32_t> TruncatedRemainder(double a, double b);

/// The fraction q - floor(q) of the double quotient q = a / b.
Computed<double> QuotientFraction(std::int32_t a, std::int32_t b);

/// The leading decimal value of a text: an optional sign and the digits that follow; 0 when there are
/// none. None when the digits do not fit 32 bits.
std::optional<std::int32_t> LeadingInteger(std::string_view text);

/// The leading decimal number of a text: an optional sign, digits with an optional "." and an
/// optional exponent; 0 when the text does not start with one.
double LeadingDouble(std::string_view text);

/// Compares two texts that pass IsInteger (an optional "-" and digits) by their exact values, whatever
/// their length: -1, 0 or 1.
int CompareDecimalIntegers(std::string_view a, std::string_view b);

}  // namespace korvane
