// The message-rate engine: paces the puts of a PutMsg that has a MessageRate.
//
// Before every put the PutMsg asks the engine, which chooses the target rate of the current calendar
// second, waits until the next message is due and counts the seconds whose target was achieved or
// missed (MCB::msg_rate_stat1 / msg_rate_stat2, reported as I128). Modes:
//   BURST        the second's messages go at once, then the engine waits out the second;
//   PACED        one message every frequency / rate ticks from the start of the second;
//   RANDOM       gaps drawn at random, on average about the paced gap, never below half a millisecond;
//   INCREMENTAL  paced, the rate rising by Incr every Interval seconds from From until it passes To.
// The engine sleeps on the scheduler's thread, which is why such a script runs with Concurrency 1.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct MessageRateBlk;

enum class RateStep {
  kGo,         ///< the put may go ahead now
  kFailed,     ///< a value did not resolve, was not numeric, or gave no valid rate (test result -1)
  kCompleted,  ///< an INCREMENTAL run has passed To (the completed flag is set); nothing is to be put
};

/// Returns when the next message of `rate` may be put.
RateStep PaceMessageRate(MCB& mcb, TestInfoBlk& test, MessageRateBlk& rate);

}  // namespace korvane
