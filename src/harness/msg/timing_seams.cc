// The seams to the timing subsystem (see timing_seams.h): interval records are kept by
// harness/timing; puts are not paced yet.
#include "harness/msg/timing_seams.h"

#include "harness/core/interval_info_blk.h"
#include "harness/timing/interval_records.h"

namespace korvane {

MessageRateAnswer AwaitMessageRate(MCB&, TestInfoBlk&, MessageRateBlk&) { return {}; }

std::int32_t AddStampedIntervalRecord(MCB& mcb, TestInfoBlk&, IntervalInfoBlk& interval, std::int64_t start,
                                      std::int64_t end) {
  return AppendStampedRecord(mcb, interval, start, end);
}

}  // namespace korvane
