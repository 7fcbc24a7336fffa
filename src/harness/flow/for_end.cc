// The end of a loop. In CMD_RUN it steps the loop (the counter by `Incr`, with the wrap to zero, or
// the walk to the next list element) and either ends the loop or sends the test back to the start
// block for the next pass. Break and a BreakOnRC match enter it in CMD_COMPLETED (the loop ends at
// once), Continue and a ContinueOnRC match in CMD_RUN.
#include <optional>
#include <string>

#include "harness/commands/control_flow_commands.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/flow/flow_commands.h"
#include "harness/flow/flow_step.h"
#include "harness/flow/loop_values.h"
#include "harness/log/catalogue.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

constexpr std::string_view kStepName = "ExecuteForEndCmd";

std::string CommandText(const ForEndBlk& end) { return std::string(end.Name()) + " Name=" + Quoted(end.name); }

// Steps the counter of a For or ForEver loop. True when the loop has ended.
bool StepCounter(MCB& mcb, TestInfoBlk& test, ForStartBlk& loop, bool& stored) {
  bool wrapped = false;
  bool below = false;
  loop.counter = NextCounter(loop.counter, loop.incr_value, wrapped, below);
  if (wrapped) {
    const std::string& var_name = loop.loop_var != nullptr ? loop.loop_var->name : loop.name;
    LogMsg(mcb, 113, test.number, var_name);
    ReportMsg(mcb, 113, test.number, var_name);
  }
  stored = StoreLoopCounter(mcb, test, loop);
  if (loop.kind == LoopKind::kForEver) return false;
  return below || CounterPassed(loop.counter, loop.to_value, loop.incr_value);
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, ForEndBlk& end, ForStartBlk& loop) {
  const bool walking = loop.kind == LoopKind::kForEach;
  if (walking) CheckWalk(mcb, test, loop);
  if (!mcb.no_log) WriteRun(mcb, test, end.Name(), walking ? ElementSuffix(loop) : CounterSuffix(loop));
  mcb.no_progress = false;
  bool ended = false;
  bool stored = true;
  if (walking) {
    if (!loop.skip) {
      StepWalk(loop);
      stored = StoreLoopElement(mcb, test, loop);
    }
    ended = loop.current_element == nullptr;
  } else if (loop.skip) {
    ended = loop.kind != LoopKind::kForEver && CounterPassed(loop.counter, loop.to_value, loop.incr_value);
  } else {
    ended = StepCounter(mcb, test, loop, stored);
  }
  if (!stored) return FailCommand(mcb, test, end, kRcDependentStep);
  if (ended) {
    end.state = CMD_COMPLETED;
    return 0;
  }
  loop.state = CMD_RUN;
  JumpTo(test, loop);
  return 0;
}

std::optional<std::int32_t> Step(MCB& mcb, TestInfoBlk& test, ForEndBlk& end) {
  if (end.start == nullptr) return std::nullopt;
  switch (end.state) {
    case CMD_INITIALISE:
      mcb.no_progress = false;
      end.state = CMD_RUN;
      return 0;
    case CMD_RUN: return Run(mcb, test, end, *end.start);
    case CMD_COMPLETED: return StepCompleted(mcb, test, end, CommandText(end));
    case CMD_FAILED: return StepFailed(mcb, test, end, CommandText(end));
    default: return std::nullopt;
  }
}

}  // namespace

std::int32_t ExecuteForEndCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<ForEndBlk>(mcb, test, command, kStepName, Step);
}

}  // namespace korvane
