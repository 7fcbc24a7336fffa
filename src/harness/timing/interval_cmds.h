// The step functions of IntervalStart and IntervalEnd: one step records the mark and the command is
// done.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct CommandBlk;

std::int32_t ExecuteIntervalStartCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteIntervalEndCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
