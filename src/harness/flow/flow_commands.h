// Step functions of the control-flow commands: loops, If chains, the early exits and the Finally
// markers. Each takes the test and its current command block and returns 0 or -1 (see
// harness/run/step_protocol.h); where a command moves the test, it sets the test's current command
// itself, or for Continue, Break and ExitTest leaves CMD_CONTINUE or CMD_BREAK for the scheduler to act on.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

std::int32_t ExecuteForStartCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteForEndCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

std::int32_t ExecuteIfStartCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteElseIfCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteElseCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteIfEndCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

std::int32_t ExecuteContinueCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteBreakCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteExitTestCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteFailTestCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

std::int32_t ExecuteFinallyStartCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteFinallyEndCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
