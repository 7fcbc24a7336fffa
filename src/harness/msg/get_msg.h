// ExecuteGetMsgCmd: the step function of GetMsg, which gets or browses one message into a buffer.
//
// CMD_INITIALISE finds or creates the buffer (32732 bytes when it has no area yet), resolves the queue,
// the waits and the overrides, and opens the queue (once per test). CMD_RUN makes one MQGET per visit:
// without GmoWait an empty queue keeps the command waiting (polled on the scheduler's next pass)
// until CmdMaxWait seconds have passed; with GmoWait MQ itself waits that many milliseconds and an
// empty queue fails at once. A message too long for the buffer grows it and is got again. A received
// dead-letter or transmission-queue header can be taken off, an RFH2 header always is (its folders go
// into the RFH2 variable), and the descriptor goes into the MQMD variable and the message built-ins.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Usable size of the area GetMsg gives a buffer that has none.
inline constexpr std::int32_t kGetMsgBuffLen = 32732;

std::int32_t ExecuteGetMsgCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
