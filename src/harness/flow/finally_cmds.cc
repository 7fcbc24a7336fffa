// The Finally markers: the start and end of the block that runs at the end of a test, reached in
// sequence or through FindFinally after a failure, a break or ExitTest.
#include <optional>

#include "harness/commands/control_flow_commands.h"
#include "harness/flow/flow_commands.h"
#include "harness/flow/flow_step.h"

namespace korvane {
namespace {

template <typename Blk>
std::optional<std::int32_t> MarkerStep(MCB& mcb, TestInfoBlk& test, Blk& blk) {
  switch (blk.state) {
    case CMD_INITIALISE: return InitialiseToRun(mcb, test, blk);
    case CMD_RUN:
      WriteRun(mcb, test, blk.Name());
      mcb.no_progress = false;
      blk.state = CMD_DONE;
      return 0;
    case CMD_FAILED: return StepFailed(mcb, test, blk, blk.Name());
    default: return std::nullopt;
  }
}

}  // namespace

std::int32_t ExecuteFinallyStartCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<FinallyStartBlk>(mcb, test, command, "ExecuteFinallyStartCmd", MarkerStep<FinallyStartBlk>);
}

std::int32_t ExecuteFinallyEndCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return FlowStep<FinallyEndBlk>(mcb, test, command, "ExecuteFinallyEndCmd", MarkerStep<FinallyEndBlk>);
}

}  // namespace korvane
