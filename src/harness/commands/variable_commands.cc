// Names in messages of the variable and arithmetic command blocks.
#include "harness/commands/variable_commands.h"

namespace korvane {

// Gives the element name that messages show, chosen from the kind stored in the block, so one
// block type can stand for several commands. A declaration type outside 1 to 7 yields
// "UnknownVarCmd".
std::string_view VarBlk::Name() const {
  switch (static_cast<std::int32_t>(var_type)) {
    case 1: return "Num";
    case 2: return "Double";
    case 3: return "Str";
    case 4: return "RandomNum";
    case 5: return "List";
    case 6: return "MQMD";
    case 7: return "RFH2";
    default: return "UnknownVarCmd";
  }
}

std::string_view MathFunctionBlk::Name() const {
  switch (function) {
    case MathFunction::kAdd: return "Add";
    case MathFunction::kSubtract: return "Subtract";
    case MathFunction::kMultiply: return "Multiply";
    case MathFunction::kDivide: return "Divide";
    case MathFunction::kEval: return "Eval";
  }
  // Reached when the stored value matches no enumerator, for example 0 or 6.
  return "MathFunction";
}

}  // namespace korvane
