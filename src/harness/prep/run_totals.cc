// The run totals (see run_totals.h).
#include "harness/prep/run_totals.h"

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"

namespace korvane {
namespace {

struct CommandTotal {
  CountedCommand command;
  int message;
};
// The array order is the order of the lines in the output. Each message number here is written
// with three arguments, total, successful and failed, in that order.
constexpr CommandTotal kCommandTotals[] = {
    {CountedCommand::kGetFile, 163}, {CountedCommand::kPutFile, 165}, {CountedCommand::kGetMsg, 167},
    {CountedCommand::kPutMsg, 169},  {CountedCommand::kCompare, 171},
};

// Hands one numbered message with its arguments to the log or the report, so both targets get the
// same lines from WriteRunTotals.
template <typename... Args>
void Write(MCB& mcb, TotalsTarget target, int number, const Args&... args) {
  if (target == TotalsTarget::kLog) {
    LogMsg(mcb, number, args...);
  } else {
    ReportMsg(mcb, number, args...);
  }
}

}  // namespace

void WriteRunTotals(MCB& mcb, TotalsTarget target) {
  for (const CommandTotal& total : kCommandTotals) {
    if (!mcb.commands.Used(total.command)) continue;
    const CommandCount& count = mcb.commands[total.command];
    Write(mcb, target, total.message, count.total, count.successful, count.failed);
  }
  // These two lines stand outside the loop, so they are written even when the script uses no
  // counted command.
  Write(mcb, target, 62, mcb.tests_total, mcb.tests_successful, mcb.tests_failed, mcb.tests_incomplete);
  Write(mcb, target, 63, mcb.concurrency_wait_total);
}

}  // namespace korvane
