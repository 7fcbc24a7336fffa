// ExecuteWaitOnMsgDepthCmd: waits, by polling in the scheduler, until a queue holds a number of
// messages.
//
// Initialise resolves Connection, Q, Depth and CmdMaxWait (-1: 999999 seconds), finds the connection
// and opens the queue through the test's cache; each run visit makes one MQINQ of the current depth
// and never blocks. The command completes once the depth is at least the one required, and fails with
// 2/9990 when CmdMaxWait runs out; a failure completes instead when an If on %LastCC% or %LastRC%
// follows. While waiting, a progress detail is written every NextLogMsgInterval seconds.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// The wait in seconds that a CmdMaxWait of -1 stands for.
inline constexpr std::int32_t kWaitDepthForever = 999999;

std::int32_t ExecuteWaitOnMsgDepthCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
