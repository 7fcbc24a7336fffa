// What PutMsg and GetMsg ask of the timing subsystem: the message-rate engine that paces a PutMsg, and
// the interval record that a received interval stamp completes.
//
// Both are seams whose bodies (timing_seams.cc) hand over to the timing subsystem: the rate engine
// (harness/timing/message_rate.h) and the interval records (harness/timing/interval_records.h).
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct MessageRateBlk;

/// What the message-rate engine answers before a put.
struct MessageRateAnswer {
  bool failed = false;                 ///< the engine failed (the test's result is -1)
  bool incremental_completed = false;  ///< an INCREMENTAL sequence has passed its To value
};

/// Returns when the put may go ahead (the engine may sleep, holding the scheduler's thread).
MessageRateAnswer AwaitMessageRate(MCB& mcb, TestInfoBlk& test, MessageRateBlk& rate);

/// Adds a record to `interval` that started at the counter value `start` (from a received stamp) and
/// ended at `end`, and writes it to the interval file when the interval writes records. Returns 0, or
/// -1 after a failure it has reported.
std::int32_t AddStampedIntervalRecord(MCB& mcb, TestInfoBlk& test, IntervalInfoBlk& interval,
                                      std::int64_t start, std::int64_t end);

}  // namespace korvane
