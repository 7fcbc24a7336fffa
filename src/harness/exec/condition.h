// Conditions of If and ElseIf, and the expressions of Eval.
//
// A condition is two operands around one predicate: ".EQ.", ".NE.", ".GT.", ".LT.", ".GE.", ".LE.".
// White space outside single quotes is dropped; a quoted part keeps its blanks, loses its quotes and
// makes the comparison a string comparison. Otherwise the operands decide: two integers compare as
// integers, numbers of which one has a decimal point compare as doubles, anything else (an empty
// operand included) compares byte-wise as strings. The first predicate of the list above that occurs
// anywhere in the condition splits it, whatever its position: "x.NE.y.EQ.z" is x.NE.y against z.
//
// An Eval expression is two operands around one of ".ADD.", ".SUB.", ".MUL.", ".DIV.", ".REM.", found
// the same way, computed as 32-bit integers or as doubles (arithmetic.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Evaluates a resolved condition: 1 TRUE, 0 FALSE, -1 when it holds no predicate (or its copy could
/// not be made: E003, the test's result -1 and the failure flag). With `log`, writes "I255 ... <type> Cond="<copy>"
/// evaluated as <TRUE|FALSE>" ("Unknown" for both words without a predicate).
int EvaluateCondition(MCB& mcb, TestInfoBlk& test, std::string_view condition, bool log);

/// Computation mode of EvaluateBuffer.
enum class EvalMode : int { kInteger = 1, kDouble = 2 };

/// The value EvaluateBuffer computes; the member of the mode is set.
struct EvalResult {
  std::int32_t integer = 0;
  double real = 0.0;
  std::string error;  ///< why the computation failed (outcome kFailed)
};

enum class EvalOutcome {
  kComputed,    ///< the result holds the value
  kNoOperator,  ///< no operator found: I255 with "Unknown" written, the result left unchanged
  kFailed,      ///< a division or remainder by zero, an overflow or an operand out of range: see
                ///< error (or no memory for the copy: E003, the test's result -1, the failure flag)
};

/// Computes a resolved Eval expression in the given mode. Integer mode reads the leading decimal
/// values of the operands as 32-bit integers (sum, difference, product, quotient truncated toward
/// zero, remainder with the sign of the left operand); double mode reads them as doubles, its
/// remainder being the integer remainder of both truncated toward zero.
EvalOutcome EvaluateBuffer(MCB& mcb, TestInfoBlk& test, std::string_view expression, EvalMode mode,
                           EvalResult& result);

}  // namespace korvane
