// The seams to the timing subsystem (see timing_seams.h): the rate engine and the interval records
// of harness/timing.
#include "harness/msg/timing_seams.h"

#include "harness/core/interval_info_blk.h"
#include "harness/timing/interval_records.h"
#include "harness/timing/message_rate.h"

namespace korvane {

MessageRateAnswer AwaitMessageRate(MCB& mcb, TestInfoBlk& test, MessageRateBlk& rate) {
  switch (PaceMessageRate(mcb, test, rate)) {
    case RateStep::kFailed:
      return {.failed = true};
    case RateStep::kCompleted:
      return {.incremental_completed = true};
    case RateStep::kGo:
      break;
  }
  return {};
}

std::int32_t AddStampedIntervalRecord(MCB& mcb, TestInfoBlk&, IntervalInfoBlk& interval, std::int64_t start,
                                      std::int64_t end) {
  return AppendStampedRecord(mcb, interval, start, end);
}

}  // namespace korvane
