// The shared pieces of every step function.
#include "harness/run/step_protocol.h"

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"
#include "harness/timing/time_base.h"

namespace korvane {

// Turns the outcome of a command step into stored codes, counters, a log line, the next state and
// a return value. FailCommand, CompleteCommand and FailRun record an outcome and leave the command
// in CMD_COMPLETED or CMD_FAILED; a later FinishStep call reads that state, writes the report and
// moves the command to CMD_DONE. Outcome and report are thus separate steps, and the reported time
// depends on `command_start` having been set before either.
void SetTestCCRC(TestInfoBlk& test, std::int32_t cc, std::int32_t rc) {
  test.last_cc = cc;
  test.last_rc = rc;
}

double ElapsedSeconds(MCB& mcb, const TestInfoBlk& test) {
  const std::int64_t frequency = CounterFrequency(mcb);
  // A zero frequency would divide by zero and a negative one would flip the sign, so both report
  // no elapsed time.
  if (frequency <= 0) return 0.0;
  // The subtraction stays in integers so that a large counter value loses no precision; 25,000
  // ticks at 10,000,000 per second give 0.0025.
  const std::int64_t ticks = mcb.clock->Counter() - test.command_start;
  return static_cast<double>(ticks) / static_cast<double>(frequency);
}

namespace {

void Bump(std::int32_t& count) {
  // Saturates, because incrementing INT32_MAX is undefined for a signed integer.
  if (count < INT32_MAX) ++count;
}

void Count(CommandCount& count, bool success) {
  Bump(count.total);
  Bump(success ? count.successful : count.failed);
}

}  // namespace

void CountCommand(MCB& mcb, TestInfoBlk& test, CountedCommand kind, bool success) {
  Count(test.counters[kind], success);
  Count(mcb.commands[kind], success);
}

void WriteInitialise(MCB& mcb, const TestInfoBlk& test, std::string_view display, std::string_view suffix) {
  LogMsg(mcb, 44, test.number, display, suffix);
  mcb.no_progress = false;
}

void WriteRun(MCB& mcb, const TestInfoBlk& test, std::string_view display, std::string_view suffix) {
  LogMsg(mcb, 45, test.number, display, suffix);
}

std::int32_t StepCompleted(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view display) {
  LogMsg(mcb, 38, test.number, display, ElapsedSeconds(mcb, test));
  mcb.no_progress = false;
  command.state = CMD_DONE;
  return 0;
}

std::int32_t StepFailed(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view display) {
  LogMsg(mcb, 51, test.number, display, ElapsedSeconds(mcb, test));
  mcb.no_progress = false;
  command.state = CMD_DONE;
  return -1;
}

std::int32_t StepLogicError(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view step_name,
                            bool sets_codes) {
  LogMsg(mcb, 69, test.number, step_name);
  if (sets_codes) SetTestCCRC(test, kCcHarnessFailure, kRcLogicError);
  // CMD_FAILED, not CMD_DONE: a further FinishStep call still writes the E051 report and ends the
  // command.
  command.state = CMD_FAILED;
  mcb.Fail();
  return -1;
}

std::int32_t FinishStep(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view step_name,
                        std::optional<std::string_view> display, bool sets_codes) {
  // Only an absent `display` falls back to the name; an empty text that was passed is shown as
  // empty.
  const std::string_view shown = display ? *display : command.Name();
  switch (command.state) {
    case CMD_COMPLETED: return StepCompleted(mcb, test, command, shown);
    case CMD_FAILED: return StepFailed(mcb, test, command, shown);
    // CMD_RUN also lands here, so a step function must handle its initialise and run states before
    // calling this.
    default: return StepLogicError(mcb, test, command, step_name, sets_codes);
  }
}

std::int32_t FailCommand(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::int32_t rc,
                         std::optional<CountedCommand> counted) {
  mcb.no_progress = false;
  SetTestCCRC(test, kCcHarnessFailure, rc);
  if (counted) CountCommand(mcb, test, *counted, false);
  command.state = CMD_FAILED;
  return -1;
}

std::int32_t CompleteCommand(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::int32_t cc, std::int32_t rc,
                             std::optional<CountedCommand> counted) {
  mcb.no_progress = false;
  SetTestCCRC(test, cc, rc);
  if (counted) CountCommand(mcb, test, *counted, true);
  command.state = CMD_COMPLETED;
  return 0;
}

std::int32_t FailRun(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::int32_t cc, std::int32_t rc,
                     std::optional<CountedCommand> counted, bool if_follows) {
  mcb.no_progress = false;  // a command that has failed is not waiting
  SetTestCCRC(test, cc, rc);
  if (counted) CountCommand(mcb, test, *counted, false);
  // The codes and the failed count are already stored, so only the state and the result differ:
  // the command will be reported with I038 although it counts as failed.
  if (if_follows) {
    command.state = CMD_COMPLETED;
    return 0;
  }
  command.state = CMD_FAILED;
  return -1;
}

}  // namespace korvane
