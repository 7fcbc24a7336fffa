// ExecuteMqscCommandCmd: sends one MQSC command to a queue manager's command server and collects the
// text of its responses in a buffer ("MqscBuff" by default).
//
// Initialise resolves the values, finds or creates the buffer (a new one gets 32732 bytes; an
// existing one keeps its data, so the responses of several commands follow each other), finds the
// connection and opens the command queue and the dynamic reply queue through the test's queue cache.
// The run visit does the whole exchange and holds the scheduler's thread meanwhile: the PCF escape
// request goes to the command queue, then every response is got from the reply queue (each waiting
// up to CmdMaxWait seconds, 30 for -1) until the one marked MQCFC_LAST. The wait for a response ends
// early when the run is interrupted (harness/mq/interruptible_get.h): the command is then left
// unfinished and the test ends incomplete. Each response's text is
// appended to the buffer and logged line by line; the command's outcome is the first response with
// the highest completion code ("FirstOfTheWorst"), after SuppressRC, BreakOnRC and ContinueOnRC.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Seconds to wait for each response when CmdMaxWait is -1.
inline constexpr std::int32_t kMqscDefaultWait = 30;
/// Usable size of a response buffer that MqscCommand creates.
inline constexpr std::int32_t kMqscBuffLen = 32732;
/// Step by which the response buffer grows when a response does not fit.
inline constexpr std::int32_t kMqscBuffGrowth = 65500;
/// Request or response buffer that cannot be allocated.
inline constexpr std::int32_t kRcMqscAllocation = 9991;

std::int32_t ExecuteMqscCommandCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
