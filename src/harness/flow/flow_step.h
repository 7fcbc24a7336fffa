// The frame of every control-flow step function: the block's type is checked, the state's handler
// runs, and a state the command does not handle is the logic error E069. Memory running out is E003
// and the failure flag (the run ends); no exception leaves the step.
#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <string_view>

#include "harness/core/alloc_failure.h"
#include "harness/core/command_blk.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/run/step_protocol.h"

namespace korvane {

/// A handler returns the step's result, or none for a state it does not handle.
template <typename Blk>
using FlowHandler = std::optional<std::int32_t> (*)(MCB&, TestInfoBlk&, Blk&);

template <typename Blk>
std::int32_t FlowStep(MCB& mcb, TestInfoBlk& test, CommandBlk& command, std::string_view step_name,
                      FlowHandler<Blk> handler) {
  auto* blk = dynamic_cast<Blk*>(&command);
  if (blk == nullptr) return StepLogicError(mcb, test, command, step_name);
  // The resolver reports through the test's result; one left from an earlier step must not count.
  test.result = 0;
  try {
    if (std::optional<std::int32_t> r = handler(mcb, test, *blk)) return *r;
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, 0, step_name, __LINE__, __FILE__, AllocReport::kLog);  // sets the failure flag
    command.state = CMD_FAILED;
    return -1;
  }
  return StepLogicError(mcb, test, command, step_name);
}

/// The plain CMD_INITIALISE of a control-flow command: I044 (clearing the no-progress flag) -> CMD_RUN, 0.
inline std::int32_t InitialiseToRun(MCB& mcb, TestInfoBlk& test, CommandBlk& blk) {
  WriteInitialise(mcb, test, blk.Name());
  blk.state = CMD_RUN;
  return 0;
}

/// Makes the command at `target` the test's current command (a jump inside the test).
inline void JumpTo(TestInfoBlk& test, const CommandBlk& target) { test.current_command = target.position; }

}  // namespace korvane
