// ExecuteMathCmd: the step function of Add, Subtract, Multiply, Divide and Eval (command type 23).
//
// Initialise resolves the subscripts of `Name` (and of `Rem` when given), finds the target in the
// test's list (E161 when it is not there) and finds or creates the remainder variable with the
// target's type. Run resolves the operand or expression and computes in double when the target is a
// Double, in 32-bit integers otherwise (arithmetic.h): target op operand for the four operations, the
// expression alone for Eval. The result and the remainder are written back through the variables'
// formats (store_value.h).
//
// The remainder variable receives, after Divide: for a Double remainder variable, the integer
// remainder of both values truncated toward zero (double arithmetic) or the fraction of the quotient
// (integer arithmetic); otherwise the integer remainder. After the other functions it receives 0.
//
// Failure codes (LastCC 2): 9982 `Name` or `Rem` does not resolve; 9990 for everything else: the
// target is missing or holds no number, the operand or expression does not resolve or is not
// numeric, a division or remainder by zero, a result outside 32 bits, a value that cannot be stored.
// Success leaves LastCC and LastRC as they were.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

std::int32_t ExecuteMathCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
