// StdIn: shows the prompt "<=== ", reads a line typed by the operator and stores it into a variable.
#include <cstdio>
#include <string>

#include "harness/commands/variable_commands.h"
#include "harness/console/console_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/data_commands.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/log/console.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

// Works in two steps under DispatchStep: Initialise resolves the name and leaves the variable in
// the block's target, and Run prompts, reads and assigns. Nothing is read from the operator unless
// a target was found first. The text passes from ReadInputLine through ReadLine, which trims its
// end, to AssignText, whose outcome decides between completion and failure.
constexpr std::string_view kStep = "ExecuteStdInCmd";

std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, StdInBlk& c) {
  WriteInitialise(mcb, test, c.Name());
  if (!ResolveName(mcb, test, c.name, c.resolved_name)) return FailCommand(mcb, test, c, kRcUnresolved);
  c.target = FindOrCreateStrTarget(mcb, test, c.name, c.resolved_name);
  if (c.target == nullptr) return FailCommand(mcb, test, c, kRcBadRequest);
  c.state = CMD_RUN;
  return 0;
}

std::string ReadLine(MCB& mcb, const TestInfoBlk& test) {
  WriteConsole("<=== ");  // (which first writes out the log: the read may take as long as the person at the terminal)
  // The prompt has no line feed, so without the flush it could sit in the buffer while the read
  // waits.
  std::fflush(ConsoleStream());
  std::optional<std::string> line = ReadInputLine(StdInStream());
  if (!line) {
    InfoDetail(mcb, test, "End of standard input: an empty line was read");
    return {};
  }
  // At most one character goes, and only a blank or control character: "trail \n" keeps its blank,
  // "no end " loses it. The cast keeps bytes from 128 up, negative where char is signed, from
  // counting as below 33.
  if (!line->empty() && static_cast<unsigned char>(line->back()) < 33) line->pop_back();
  return std::move(*line);
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, StdInBlk& c) {
  if (c.target == nullptr) return StepLogicError(mcb, test, c, kStep);
  WriteRun(mcb, test, c.Name());
  const std::string line = ReadLine(mcb, test);
  VarInfoBlk& var = *c.target;
  const Assignment assigned = AssignText(mcb, test, var, line);
  // Only kStored goes on to completion; the other outcomes log their reason and fail with
  // kRcDependentStep.
  switch (assigned.outcome) {
    case Assigned::kStored: InfoDetail(mcb, test, assigned.detail); break;
    case Assigned::kNotNumeric:
      ErrorDetail(mcb, test, "%" + var.name + "% is not numeric \"" + line + "\"");
      return FailCommand(mcb, test, c, kRcDependentStep);
    case Assigned::kRefused: ErrorDetail(mcb, test, assigned.detail); return FailCommand(mcb, test, c, kRcDependentStep);
    case Assigned::kOtherType: LogMsg(mcb, 159); return FailCommand(mcb, test, c, kRcDependentStep);
  }
  InfoDetail(mcb, test, "Command execution complete");
  return CompleteCommand(mcb, test, c, 0, 0);
}

}  // namespace

std::int32_t ExecuteStdInCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<StdInBlk>(mcb, test, command, kStep, Initialise, Run);
}

}  // namespace korvane
