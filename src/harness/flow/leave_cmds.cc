// Continue, Break, ExitTest and FailTest: the commands that leave a loop or the test early. Continue
// and Break name their innermost loop as the one to leave and end in CMD_CONTINUE or CMD_BREAK, which
// the scheduler turns into the jump to the loop's end (or, outside a loop, to the Finally block).
// ExitTest ends the test through its Finally block without failing it; FailTest fails the test like
// any failing command.
#include <optional>
#include <string>

#include "harness/commands/control_flow_commands.h"
#include "harness/core/test_info_blk.h"
#include "harness/flow/flow_commands.h"
#include "harness/flow/flow_step.h"
#include "harness/log/catalogue.h"

namespace korvane {
namespace {

constexpr std::string_view kEndingTest = "Ending Test Name=";

// Continue and Break in CMD_RUN: I259 naming the loop (or the test outside a loop), the loop to
// leave, and the state for the scheduler.
std::int32_t Leave(MCB& mcb, TestInfoBlk& test, CommandBlk& blk, ForStartBlk* loop, std::string_view in_loop,
                   CommandState state) {
  if (loop != nullptr) {
    LogMsg(mcb, 259, test.number, blk.Name(), in_loop, loop->name);
  } else {
    LogMsg(mcb, 259, test.number, blk.Name(), kEndingTest, test.name);
  }
  test.loop_to_leave = loop;
  mcb.no_progress = false;
  blk.state = state;
  return 0;
}

std::optional<std::int32_t> ContinueStep(MCB& mcb, TestInfoBlk& test, ContinueBlk& blk) {
  switch (blk.state) {
    case CMD_INITIALISE: return InitialiseToRun(mcb, test, blk);
    case CMD_RUN: return Leave(mcb, test, blk, blk.loop, "Continuing For/ForEver/ForEach loop Name=", CMD_CONTINUE);
    default: return std::nullopt;
  }
}

std::optional<std::int32_t> BreakStep(MCB& mcb, TestInfoBlk& test, BreakBlk& blk) {
  switch (blk.state) {
    case CMD_INITIALISE: return InitialiseToRun(mcb, test, blk);
    case CMD_RUN: return Leave(mcb, test, blk, blk.loop, "Ending For/ForEver/ForEach loop Name=", CMD_BREAK);
    default: return std::nullopt;
  }
}

std::optional<std::int32_t> ExitTestStep(MCB& mcb, TestInfoBlk& test, ExitTestBlk& blk) {
  switch (blk.state) {
    case CMD_INITIALISE: return InitialiseToRun(mcb, test, blk);
    case CMD_RUN: return Leave(mcb, test, blk, nullptr, kEndingTest, CMD_BREAK);
    default: return std::nullopt;
  }
}

std::optional<std::int32_t> FailTestStep(MCB& mcb, TestInfoBlk& test, FailTestBlk& blk) {
  switch (blk.state) {
    case CMD_INITIALISE: return InitialiseToRun(mcb, test, blk);
    case CMD_RUN:
      LogMsg(mcb, 259, test.number, blk.Name(), kEndingTest, test.name);
      test.loop_to_leave = nullptr;
      mcb.no_progress = false;
      blk.state = CMD_FAILED;
      return -1;
    case CMD_FAILED: return StepFailed(mcb, test, blk, blk.Name());
    default: return std::nullopt;
  }
}

}  // namespace

std::int32_t ExecuteContinueCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<ContinueBlk>(mcb, test, command, "ExecuteContinueCmd", ContinueStep);
}

std::int32_t ExecuteBreakCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<BreakBlk>(mcb, test, command, "ExecuteBreakCmd", BreakStep);
}

std::int32_t ExecuteExitTestCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<ExitTestBlk>(mcb, test, command, "ExecuteExitTestCmd", ExitTestStep);
}

std::int32_t ExecuteFailTestCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<FailTestBlk>(mcb, test, command, "ExecuteFailTestCmd", FailTestStep);
}

}  // namespace korvane
