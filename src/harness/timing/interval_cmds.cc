// IntervalStart and IntervalEnd run in their first step: I045 naming the interval (with a log), the
// mark, and the command is done at once without I038. Any other state is the logic error E069.
#include "harness/timing/interval_cmds.h"

#include <string>
#include <string_view>

#include "harness/commands/wait_commands.h"
#include "harness/core/command_blk.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/run/step_protocol.h"
#include "harness/timing/interval_records.h"

namespace korvane {
namespace {

template <typename Blk>
std::int32_t MarkStep(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view step_name,
                      MarkKind kind) {
  auto* blk = dynamic_cast<Blk*>(&command);
  if (blk == nullptr || blk->interval == nullptr || blk->state != CMD_INITIALISE) {
    return StepLogicError(mcb, test, command, step_name);
  }
  WriteRun(mcb, test, blk->Name(), " Name=\"" + blk->interval->name + "\"");
  RecordIntervalMark(mcb, *blk->interval, kind);
  mcb.no_progress = false;
  if (mcb.Failed()) {
    blk->state = CMD_FAILED;
    return -1;
  }
  blk->state = CMD_DONE;
  return 0;
}

}  // namespace

std::int32_t ExecuteIntervalStartCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return MarkStep<IntervalStartBlk>(mcb, test, command, "ExecuteIntervalStartCmd", MarkKind::kStart);
}

std::int32_t ExecuteIntervalEndCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return MarkStep<IntervalEndBlk>(mcb, test, command, "ExecuteIntervalEndCmd", MarkKind::kEnd);
}

}  // namespace korvane
