// The seams to the timing subsystem (see timing_seams.h): no pacing and no records yet.
#include "harness/msg/timing_seams.h"

namespace korvane {

MessageRateAnswer AwaitMessageRate(MCB&, TestInfoBlk&, MessageRateBlk&) { return {}; }

std::int32_t AddStampedIntervalRecord(MCB&, TestInfoBlk&, IntervalInfoBlk&, std::int64_t, std::int64_t) {
  return 0;
}

}  // namespace korvane
