// The If chain: If, ElseIf, Else and the If end. The first branch whose condition holds sets the
// chain's branch-taken flag (in its IfStartBlk) and its body runs; a FALSE condition passes the test
// on to the next branch of the chain. A branch body ends by reaching the next branch in sequence,
// which sees the flag and jumps to the If end (I258); only the If end clears the flag, so a Break or a
// failure that leaves a body from inside leaves the flag set until that If end next runs.
#include <optional>
#include <string>

#include "harness/commands/control_flow_commands.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/condition.h"
#include "harness/exec/step_details.h"
#include "harness/flow/flow_commands.h"
#include "harness/flow/flow_step.h"
#include "harness/log/catalogue.h"
#include "harness/values/resolve.h"

namespace korvane {
namespace {

std::string CondSuffix(const std::string& cond) { return " Cond=" + Quoted(cond); }

// CMD_INITIALISE of If and ElseIf: I044 with the condition as written, then the condition resolved
// without logging.
std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, CommandBlk& branch, const std::string& cond, std::optional<std::string>& resolved) {
  WriteInitialise(mcb, test, branch.Name(), CondSuffix(cond));
  if (ResolveValue(mcb, test, resolved, cond, false) != 0 || !resolved) {
    return FailCommand(mcb, test, branch, kRcUnresolved);
  }
  branch.state = CMD_RUN;
  return 0;
}

// CMD_RUN of If and ElseIf: the resolved condition evaluated; TRUE enters this branch's body, FALSE
// moves to `next`, a condition without a predicate is a logic error.
std::int32_t Decide(MCB& mcb, TestInfoBlk& test, CommandBlk& branch, IfStartBlk& chain, const std::optional<std::string>& resolved,
                    CommandBlk& next, std::string_view step_name) {
  const std::string& cond = *resolved;
  if (!mcb.no_log) WriteRun(mcb, test, branch.Name(), " Resolved" + CondSuffix(cond));
  const int outcome = EvaluateCondition(mcb, test, cond, true);
  if (outcome < 0) return StepLogicError(mcb, test, branch, step_name);
  mcb.no_progress = false;
  if (outcome == 1) {
    chain.branch_taken = true;
    branch.state = CMD_DONE;
    return 0;
  }
  branch.state = CMD_INITIALISE;
  JumpTo(test, next);
  return 0;
}

// An ElseIf or Else after a taken branch: straight to the If end, the branch left in CMD_INITIALISE.
std::int32_t ResumeAtEnd(MCB& mcb, TestInfoBlk& test, CommandBlk& branch, IfEndBlk& end, std::string_view suffix) {
  LogMsg(mcb, 258, test.number, branch.Name(), suffix);
  JumpTo(test, end);
  return 0;
}

std::optional<std::int32_t> IfStep(MCB& mcb, TestInfoBlk& test, IfStartBlk& blk) {
  if (blk.next_branch == nullptr) return std::nullopt;
  switch (blk.state) {
    case CMD_INITIALISE: return Initialise(mcb, test, blk, blk.cond, blk.resolved_cond);
    case CMD_RUN: return Decide(mcb, test, blk, blk, blk.resolved_cond, *blk.next_branch, "ExecuteIfStartCmd");
    case CMD_FAILED: return StepFailed(mcb, test, blk, blk.Name());
    default: return std::nullopt;
  }
}

std::optional<std::int32_t> ElseIfStep(MCB& mcb, TestInfoBlk& test, ElseIfBlk& blk) {
  if (blk.start == nullptr || blk.end == nullptr || blk.next_branch == nullptr) return std::nullopt;
  switch (blk.state) {
    case CMD_INITIALISE:
      if (blk.start->branch_taken) return ResumeAtEnd(mcb, test, blk, *blk.end, CondSuffix(blk.cond));
      return Initialise(mcb, test, blk, blk.cond, blk.resolved_cond);
    case CMD_RUN:
      return Decide(mcb, test, blk, *blk.start, blk.resolved_cond, *blk.next_branch, "ExecuteElseIfCmd");
    case CMD_FAILED: return StepFailed(mcb, test, blk, blk.Name());
    default: return std::nullopt;
  }
}

std::optional<std::int32_t> ElseStep(MCB& mcb, TestInfoBlk& test, ElseBlk& blk) {
  if (blk.start == nullptr || blk.end == nullptr) return std::nullopt;
  switch (blk.state) {
    case CMD_INITIALISE:
      if (blk.start->branch_taken) return ResumeAtEnd(mcb, test, blk, *blk.end, "");
      return InitialiseToRun(mcb, test, blk);
    case CMD_RUN:
      if (!mcb.no_log) WriteRun(mcb, test, blk.Name());
      // Taken like any other branch, so that a branch the script places after the Else is skipped.
      blk.start->branch_taken = true;
      mcb.no_progress = false;
      blk.state = CMD_DONE;
      return 0;
    default: return std::nullopt;
  }
}

std::optional<std::int32_t> IfEndStep(MCB& mcb, TestInfoBlk& test, IfEndBlk& blk) {
  if (blk.start == nullptr) return std::nullopt;
  switch (blk.state) {
    case CMD_INITIALISE:
      WriteInitialise(mcb, test, blk.Name());
      blk.state = CMD_COMPLETED;
      return 0;
    case CMD_COMPLETED:
      blk.start->branch_taken = false;
      return StepCompleted(mcb, test, blk, blk.Name());
    default: return std::nullopt;
  }
}

}  // namespace

std::int32_t ExecuteIfStartCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<IfStartBlk>(mcb, test, command, "ExecuteIfStartCmd", IfStep);
}

std::int32_t ExecuteElseIfCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<ElseIfBlk>(mcb, test, command, "ExecuteElseIfCmd", ElseIfStep);
}

std::int32_t ExecuteElseCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<ElseBlk>(mcb, test, command, "ExecuteElseCmd", ElseStep);
}

std::int32_t ExecuteIfEndCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<IfEndBlk>(mcb, test, command, "ExecuteIfEndCmd", IfEndStep);
}

}  // namespace korvane
