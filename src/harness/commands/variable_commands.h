// Command blocks of the variable and value commands: the variable declarations (Num, Double, Str,
// RandomNum, List, MQMD, RFH2), the arithmetic commands (Add to Eval), StdIn, StdOut and UserLog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "harness/commands/command_fields.h"
#include "harness/core/command_blk.h"
#include "harness/values/variable.h"

namespace korvane {

/// VarBlk (22): a variable declaration inside a test. Its name in messages is the element's name.
struct VarBlk : CommandBlk {
  explicit VarBlk(VarType type) : CommandBlk(CommandType::kVar), var_type(type) {}
  std::string_view Name() const override;

  VarType var_type;  ///< 1 Num, 2 Double, 3 Str, 4 RandomNum, 5 List, 6 MQMD, 7 RFH2
  bool clear = false;
  bool seeded = false;  ///< run-time: RandomNum's generator was seeded by this block
  OptText name;
  OptText format;  ///< `Format` attribute with its escapes decoded; empty when not given
  /// Num, Double, Str: the initial value ("0" for Num and Double when there is none, empty for
  /// Str); RandomNum: the seed (empty when none).
  OptText value;
  OptText from;  ///< RandomNum
  OptText to;    ///< RandomNum
  /// The list, descriptor or header gathered from the element's children (List, MQMD, RFH2);
  /// when a file is named without a directory, the object's directory is "%Dir%".
  VarObject object;

  // Run-time state (ExecuteVarCmd).
  std::string resolved_name;  ///< `Name` after subscript resolution; empty before the first
  std::int32_t from_value = 0;  ///< RandomNum `From` resolved and converted
  std::int32_t to_value = 0;    ///< RandomNum `To` resolved and converted
  VarInfoBlk* target = nullptr;  ///< found or created at initialisation, in the test's variables
};

/// The five arithmetic commands, numbered as their MathFunctionBlk function.
enum class MathFunction : std::int32_t {
  kAdd = 1,
  kSubtract = 2,
  kMultiply = 3,
  kDivide = 4,
  kEval = 5,
};

/// MathFunctionBlk (23): Add, Subtract, Multiply, Divide or Eval on a variable.
struct MathFunctionBlk : CommandBlk {
  explicit MathFunctionBlk(MathFunction f) : CommandBlk(CommandType::kMathFunction), function(f) {}
  std::string_view Name() const override;

  MathFunction function;
  OptText name;
  OptText rem;  ///< `Rem`: the variable that receives the remainder
  OptText expression;

  // Run-time state (ExecuteMathCmd).
  std::string resolved_name;
  std::string resolved_rem;
  VarInfoBlk* target = nullptr;     ///< in the test's variables
  VarInfoBlk* remainder = nullptr;  ///< none without `Rem`
};

/// StdIn (24): reads a line from standard input into a variable (built at its start tag).
struct StdInBlk : CommandBlk {
  StdInBlk() : CommandBlk(CommandType::kStdIn) {}
  OptText name;

  // Run-time state (ExecuteStdInCmd).
  std::string resolved_name;
  VarInfoBlk* target = nullptr;  ///< in the test's variables
};

/// StdOut (25): shows a text on the console.
struct StdOutBlk : CommandBlk {
  StdOutBlk() : CommandBlk(CommandType::kStdOut) {}
  OptText text;
};

/// UserLog (26): writes a text to the user log.
struct UserLogBlk : CommandBlk {
  UserLogBlk() : CommandBlk(CommandType::kUserLog) {}
  OptText text;
};

}  // namespace korvane
