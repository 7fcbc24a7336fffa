// The start of a For, ForEver or ForEach loop. On entry (CMD_INITIALISE) it sets the loop up afresh:
// the counter from `From` (For, ForEver) or the walk from the list's first element (ForEach), and the
// loop variable; a loop that is not entered jumps straight to its end block. In CMD_RUN, reached on
// entry and again from the end block before every further pass, it writes I045 and hands over to the
// loop body.
#include <optional>
#include <string>

#include "harness/commands/control_flow_commands.h"
#include "harness/exec/step_details.h"
#include "harness/flow/flow_commands.h"
#include "harness/flow/flow_step.h"
#include "harness/flow/loop_values.h"
#include "harness/log/catalogue.h"
#include "harness/values/builtins.h"
#include "harness/values/resolve.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

constexpr std::string_view kStepName = "ExecuteForStartCmd";

// Resolves one control value; false when the resolver failed (its message is written).
bool ResolveControl(MCB& mcb, TestInfoBlk& test, const std::string& written, std::optional<std::string>& resolved) {
  return ResolveValue(mcb, test, resolved, written, true) == 0 && resolved.has_value();
}

// Skips the loop body: the end block runs next and ends the loop; this block stays in CMD_INITIALISE.
std::int32_t SkipLoop(TestInfoBlk& test, ForStartBlk& loop) {
  loop.skip = true;
  JumpTo(test, *loop.end);
  return 0;
}

std::int32_t StartCounting(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop) {
  WriteInitialise(mcb, test, loop.Name(), " Name=" + Quoted(loop.name) + " " + loop.from + ":" + loop.to + ":" + loop.incr);
  if (!ResolveControl(mcb, test, loop.from, loop.resolved_from) ||
      !ResolveControl(mcb, test, loop.to, loop.resolved_to) ||
      !ResolveControl(mcb, test, loop.incr, loop.resolved_incr)) {
    return FailCommand(mcb, test, loop, kRcUnresolved);
  }
  const std::optional<std::int32_t> from = ConvertNumber<std::int32_t>(mcb, test, *loop.resolved_from, "From");
  const std::optional<std::int32_t> to = from ? ConvertNumber<std::int32_t>(mcb, test, *loop.resolved_to, "To") : std::nullopt;
  const std::optional<std::int32_t> incr = to ? ConvertNumber<std::int32_t>(mcb, test, *loop.resolved_incr, "Incr") : std::nullopt;
  if (!incr) {
    LogMsg(mcb, 131, test.number, loop.name, *loop.resolved_from, *loop.resolved_to, *loop.resolved_incr);
    return FailCommand(mcb, test, loop, kRcNotNumeric);
  }
  loop.from_value = *from;
  loop.to_value = *to;
  loop.incr_value = *incr;
  loop.counter = loop.from_value;
  if (!StoreLoopCounter(mcb, test, loop)) return FailCommand(mcb, test, loop, kRcDependentStep);
  loop.skip = false;
  if (CounterPassed(loop.counter, loop.to_value, loop.incr_value)) return SkipLoop(test, loop);
  loop.state = CMD_RUN;
  return 0;
}

std::int32_t StartWalking(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop) {
  const VarInfoBlk* var = FindTestVariable(mcb, test, loop.list);
  if (var == nullptr) {
    LogMsg(mcb, 182, test.number, loop.name, loop.list);
    return FailCommand(mcb, test, loop, kRcDependentStep);
  }
  const ListInfoBlk* list = var->List();
  if (var->type != VarType::kList || list == nullptr) {
    LogMsg(mcb, 183, test.number, loop.name, loop.list);
    return FailCommand(mcb, test, loop, kRcDependentStep);
  }
  StartWalk(loop, *list);
  if (!StoreLoopElement(mcb, test, loop)) return FailCommand(mcb, test, loop, kRcDependentStep);
  WriteInitialise(mcb, test, loop.Name(), " Name=" + Quoted(loop.name) + " List=" + Quoted(loop.list));
  loop.skip = false;
  if (loop.current_element == nullptr) return SkipLoop(test, loop);
  loop.state = CMD_RUN;
  return 0;
}

std::optional<std::int32_t> Step(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop) {
  switch (loop.state) {
    case CMD_INITIALISE:
      if (loop.end == nullptr) return std::nullopt;
      switch (loop.kind) {
        case LoopKind::kFor:
        case LoopKind::kForEver: return StartCounting(mcb, test, loop);
        case LoopKind::kForEach: return StartWalking(mcb, test, loop);
        default: return std::nullopt;
      }
    case CMD_RUN:
      if (!mcb.no_log) {
        WriteRun(mcb, test, loop.Name(), loop.kind == LoopKind::kForEach ? ElementSuffix(loop) : CounterSuffix(loop));
      }
      mcb.no_progress = false;
      loop.state = CMD_DONE;
      return 0;
    case CMD_FAILED: return StepFailed(mcb, test, loop, loop.Name());
    default: return std::nullopt;
  }
}

}  // namespace

std::int32_t ExecuteForStartCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<ForStartBlk>(mcb, test, command, kStepName, Step);
}

}  // namespace korvane
