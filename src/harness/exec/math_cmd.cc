// Covered by math_cmd_test.cc.
#include "harness/exec/math_cmd.h"

#include <optional>
#include <string>
#include <string_view>

#include "harness/commands/variable_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/arithmetic.h"
#include "harness/exec/condition.h"
#include "harness/exec/step_details.h"
#include "harness/exec/store_value.h"
#include "harness/log/catalogue.h"
#include "harness/run/step_protocol.h"
#include "harness/values/builtins.h"
#include "harness/values/find_or_create.h"
#include "harness/values/resolve.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Passed to StepLogicError and DispatchStep, and visible in the log as "ExecuteMathCmd logic
// error."
constexpr std::string_view kStepName = "ExecuteMathCmd";

// Gives the sign for the detail lines. AfterText and ArithmeticFailure print the whole expression
// for Eval and do not come here for it.
std::string_view OperatorText(MathFunction f) {
  switch (f) {
    case MathFunction::kAdd: return "+";
    case MathFunction::kSubtract: return "-";
    case MathFunction::kMultiply: return "*";
    case MathFunction::kDivide: return "/";
    case MathFunction::kEval: return "Eval";
  }
  return "?";
}

// The default stands for Divide. Eval would land there too, but Run sends it to RunEval, which
// takes its operator from the expression text.
ArithOp OpOf(MathFunction f) {
  switch (f) {
    case MathFunction::kAdd: return ArithOp::kAdd;
    case MathFunction::kSubtract: return ArithOp::kSubtract;
    case MathFunction::kMultiply: return ArithOp::kMultiply;
    default: return ArithOp::kDivide;
  }
}

// Folds the two ways to fail, a nonzero return and an output left empty, into one empty optional.
// An unset setting is resolved as an empty text.
std::optional<std::string> SubscriptOf(MCB& mcb, TestInfoBlk& test, const SettingText& text) {
  std::optional<std::string> out;
  if (ResolveSubscript(mcb, test, out, text.value_or(""), true) != 0 || !out) return std::nullopt;
  return out;
}

// Fills in resolved_name, resolved_rem, target and remainder, which Run then relies on. The state
// moves to CMD_RUN only at the end, after every lookup has succeeded.
std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, MathFunctionBlk& blk) {
  WriteInitialise(mcb, test, blk.Name());
  std::optional<std::string> name = SubscriptOf(mcb, test, blk.name);
  if (!name) return FailCommand(mcb, test, blk, kRcUnresolved);
  blk.resolved_name = *name;
  // A Rem that is present but empty counts as not given, so no remainder variable is looked up or
  // created for it.
  const bool has_rem = blk.rem && !blk.rem->empty();
  if (has_rem) {
    std::optional<std::string> rem = SubscriptOf(mcb, test, blk.rem);
    if (!rem) return FailCommand(mcb, test, blk, kRcUnresolved);
    blk.resolved_rem = *rem;
  }
  // Looked up after both subscripts are resolved, so an unresolvable Rem is reported with
  // kRcUnresolved even when the target is missing too.
  blk.target = FindTestVariable(mcb, test, blk.resolved_name);
  if (blk.target == nullptr) {
    LogMsg(mcb, 161, test.number, blk.Name(), blk.resolved_name);
    return FailCommand(mcb, test, blk, kRcDependentStep);
  }
  if (IsObjectType(blk.target->type)) {
    return FailWithDetail(mcb, test, blk, kRcDependentStep,
                          VarRef(*blk.target) + " is a " + VarTypeWord(blk.target->type) +
                              " variable and holds no number");
  }
  // Cleared first because StoreResults and RunOperation take a non-null pointer as the sign that a
  // remainder is wanted.
  blk.remainder = nullptr;
  if (has_rem) {
    // The target's type is for a variable that has to be created. One that exists may have another
    // type, which is why the code below asks for the type of the remainder itself.
    blk.remainder = FindOrCreateVariable(mcb, test, blk.target->type, *blk.rem, blk.resolved_rem, std::nullopt);
    if (blk.remainder == nullptr) return FailCommand(mcb, test, blk, kRcDependentStep);
  }
  mcb.no_progress = false;
  blk.state = CMD_RUN;
  return 0;
}

// The values of one run, for the detail lines.
struct Operands {
  std::string left;   // "%d" or "%lf" text of the target's old value
  std::string right;  // of the operand
};

// The branch is chosen at compile time. Doubles show six decimals, as 7.5 becomes "7.500000", and
// integers show plain digits.
template <typename T>
std::string NumberText(T v) {
  if constexpr (std::is_same_v<T, double>) {
    return DoubleText(v);
  } else {
    return std::to_string(v);
  }
}

// Builds the tail of a success line, such as " after <Divide> of 7 / 2". For Eval the operands are
// ignored, and RunEval passes them empty.
std::string AfterText(const MathFunctionBlk& blk, const Operands& ops, std::string_view expression) {
  std::string t = " after <" + std::string(blk.Name()) + "> of ";
  if (blk.function == MathFunction::kEval) return t + std::string(expression);
  return t + ops.left + " " + std::string(OperatorText(blk.function)) + " " + ops.right;
}

std::string FormatText(const VarInfoBlk& var) { return " Format=" + Quoted(var.format.value_or("")); }

// Stores the result, writes its line, then the remainder and its line.
template <typename Result, typename Remainder>
std::int32_t StoreResults(MCB& mcb, TestInfoBlk& test, MathFunctionBlk& blk, Result result,
                          std::optional<Remainder> remainder, const Operands& ops, std::string_view expression) {
  VarInfoBlk& target = *blk.target;
  // A target that can't be stored ends the command here, before the remainder variable is touched.
  Formatted stored = StoreInVariable(target, result);
  if (!stored.text) return FailWithDetail(mcb, test, blk, kRcDependentStep, StoreFailureText(target, stored));
  InfoDetail(mcb, test,
             VarRef(target) + " was assigned the value " + Quoted(*stored.text) + AfterText(blk, ops, expression) +
                 FormatText(target));
  // Both tests matter: RunEval passes a remainder of 0 even when there is no variable to receive
  // it.
  if (blk.remainder != nullptr && remainder) {
    VarInfoBlk& rem = *blk.remainder;
    // The target is already stored and logged at this point, so a failure here fails the command
    // with the target holding its new value.
    Formatted rem_stored = StoreInVariable(rem, *remainder);
    if (!rem_stored.text) return FailWithDetail(mcb, test, blk, kRcDependentStep, StoreFailureText(rem, rem_stored));
    InfoDetail(mcb, test,
               VarRef(rem) + " was assigned the remainder " + Quoted(*rem_stored.text) +
                   AfterText(blk, ops, expression) + FormatText(rem));
  }
  mcb.no_progress = false;
  blk.state = CMD_COMPLETED;
  return 0;
}

// Builds a line such as "<Divide> of 7 / 0 failed: division by zero". RunOperation passes an empty
// expression and RunEval passes empty operands, so the function decides which of them is printed.
std::string ArithmeticFailure(const MathFunctionBlk& blk, const Operands& ops, std::string_view expression,
                              std::string_view why) {
  return "<" + std::string(blk.Name()) + "> of " +
         (blk.function == MathFunction::kEval ? std::string(expression)
                                              : ops.left + " " + std::string(OperatorText(blk.function)) + " " + ops.right) +
         " failed: " + std::string(why);
}

// Add, Subtract, Multiply and Divide in the arithmetic of T.
template <typename T>
std::int32_t RunOperation(MCB& mcb, TestInfoBlk& test, MathFunctionBlk& blk, std::string_view operand) {
  VarInfoBlk& target = *blk.target;
  std::optional<std::string> current;
  // The target's old value is the left operand. It goes through resolution like the operand does,
  // with an unset value taken as empty text.
  if (ResolveValue(mcb, test, current, target.value.value_or(""), true) != 0 || !current) {
    return FailCommand(mcb, test, blk, kRcDependentStep);
  }
  std::optional<T> a = ConvertNumber<T>(mcb, test, *current, target.name);
  if (!a) return FailWithDetail(mcb, test, blk, kRcDependentStep, VarRef(target) + " is not numeric " + Quoted(*current));
  std::optional<T> b = ConvertNumber<T>(mcb, test, operand, blk.Name());
  if (!b) return FailWithDetail(mcb, test, blk, kRcDependentStep, Quoted(operand) + " is not numeric");
  // The texts come from the converted numbers and not from the source text, so a Double target
  // holding 7.5 is logged as 7.500000.
  const Operands ops{NumberText(*a), NumberText(*b)};

  Computed<T> result;
  if constexpr (std::is_same_v<T, double>) {
    result = ComputeDouble(OpOf(blk.function), *a, *b);
  } else {
    result = ComputeInteger(OpOf(blk.function), *a, *b);
  }
  if (!result.value) {
    return FailWithDetail(mcb, test, blk, kRcDependentStep, ArithmeticFailure(blk, ops, {}, result.error));
  }
  // The empty optional carries no value, and its type only settles the template argument.
  if (blk.remainder == nullptr) return StoreResults(mcb, test, blk, *result.value, std::optional<std::int32_t>(), ops, {});
  // Add, Subtract and Multiply leave 0, passed in the remainder variable's own type so that a
  // Double shows "0.000000" and not "0".
  if (blk.function != MathFunction::kDivide) {
    if (blk.remainder->type == VarType::kDouble) {
      return StoreResults(mcb, test, blk, *result.value, std::optional<double>(0.0), ops, {});
    }
    return StoreResults(mcb, test, blk, *result.value, std::optional<std::int32_t>(0), ops, {});
  }
  // Divide with a remainder variable.
  if (blk.remainder->type == VarType::kDouble) {
    // The meaning depends on T. With doubles, 7.5 / 2 leaves the remainder of 7 and 2, which is
    // 1.0. With integers, 7 / 2 leaves the fraction of the quotient, 0.5.
    Computed<double> rem;
    if constexpr (std::is_same_v<T, double>) {
      rem = ComputeDouble(ArithOp::kRemainder, *a, *b);
    } else {
      rem = QuotientFraction(*a, *b);
    }
    // Checked before anything is stored. 7 / 0.5 has the valid quotient 14, but 0.5 truncates to
    // 0, so with a remainder variable the command fails and the target stays 7.
    if (!rem.value) return FailWithDetail(mcb, test, blk, kRcDependentStep, ArithmeticFailure(blk, ops, {}, rem.error));
    return StoreResults(mcb, test, blk, *result.value, rem.value, ops, {});
  }
  Computed<std::int32_t> rem;
  if constexpr (std::is_same_v<T, double>) {
    // Double operands with a remainder variable that is not a Double: 7.5 / 2 stores 3.75 in the
    // target and the integer 1 here.
    rem = TruncatedRemainder(*a, *b);
  } else {
    rem = ComputeInteger(ArithOp::kRemainder, *a, *b);
  }
  if (!rem.value) return FailWithDetail(mcb, test, blk, kRcDependentStep, ArithmeticFailure(blk, ops, {}, rem.error));
  return StoreResults(mcb, test, blk, *result.value, rem.value, ops, {});
}

// The target's old value is not read, only its type, which selects the mode: a Num target holding
// 99 becomes 12 after "3 .MUL. 4".
std::int32_t RunEval(MCB& mcb, TestInfoBlk& test, MathFunctionBlk& blk, std::string_view expression) {
  const bool is_double = blk.target->type == VarType::kDouble;
  EvalResult result;
  EvalOutcome outcome = EvaluateBuffer(mcb, test, expression, is_double ? EvalMode::kDouble : EvalMode::kInteger, result);
  // Only kFailed stops here. With kNoOperator the result keeps its default 0, which is stored
  // below like a computed value, after EvaluateBuffer has written its "Unknown" line.
  if (outcome == EvalOutcome::kFailed) {
    return FailWithDetail(mcb, test, blk, kRcDependentStep, ArithmeticFailure(blk, {}, expression, result.error));
  }
  const bool double_rem = blk.remainder != nullptr && blk.remainder->type == VarType::kDouble;
  // The result and the remainder are template arguments of StoreResults, so each pair of types
  // needs a call of its own.
  if (is_double) {
    if (double_rem) return StoreResults(mcb, test, blk, result.real, std::optional<double>(0.0), {}, expression);
    return StoreResults(mcb, test, blk, result.real, std::optional<std::int32_t>(0), {}, expression);
  }
  if (double_rem) return StoreResults(mcb, test, blk, result.integer, std::optional<double>(0.0), {}, expression);
  return StoreResults(mcb, test, blk, result.integer, std::optional<std::int32_t>(0), {}, expression);
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, MathFunctionBlk& blk) {
  WriteRun(mcb, test, blk.Name());
  // Initialise sets the target before it moves the state to CMD_RUN, so a null pointer here means
  // that the steps were not run in order.
  if (blk.target == nullptr) return StepLogicError(mcb, test, blk, kStepName);
  std::optional<std::string> operand;
  if (ResolveValue(mcb, test, operand, blk.expression.value_or(""), true) != 0 || !operand) {
    return FailCommand(mcb, test, blk, kRcDependentStep);
  }
  if (blk.function == MathFunction::kEval) return RunEval(mcb, test, blk, *operand);
  // Only a Double target computes in double. All other types that Initialise lets through use
  // 32-bit integers, a Str holding "5" among them.
  if (blk.target->type == VarType::kDouble) return RunOperation<double>(mcb, test, blk, *operand);
  return RunOperation<std::int32_t>(mcb, test, blk, *operand);
}

}  // namespace

// DispatchStep chooses between the two functions by the command's state. Initialise has to come
// first, since it leaves in the block the pointers that Run uses.
std::int32_t ExecuteMathCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<MathFunctionBlk>(mcb, test, command, kStepName, &Initialise, &Run);
}

}  // namespace korvane
