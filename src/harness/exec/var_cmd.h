// ExecuteVarCmd: the step function of the variable commands Num, Double, Str, RandomNum, List, MQMD
// and RFH2 (command type 22).
//
// Initialise resolves the subscripts of `Name`, finds or creates the variable in the test's list (its
// type stays what it was if it exists) and, for RandomNum, resolves and converts `From` and `To`. Run
// assigns the value by the command's kind and writes it back through the variable's format
// (store_value.h): Num and Double convert their resolved text strictly, Str stores it as text (an
// empty value given to one of the date and time built-ins refreshes it from the clock), RandomNum
// seeds the run's generator on its block's first run and then draws a number in From..To, List appends
// elements (after the clear option), MQMD copies field texts and RFH2 merges folders. Files named by
// List, MQMD and RFH2 are read through the object file reader of harness/values/find_or_create.h.
//
// Failure codes (LastCC 2): 9982 a text does not resolve; 9983 `From` or `To` not numeric, or From not
// less than To (E116); 9990 the variable cannot be made or stored, a value is not numeric, or a file
// cannot be read. Success leaves LastCC and LastRC as they were.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

std::int32_t ExecuteVarCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
