// The give-up and next-report times of a waiting command.
#include "harness/run/wait_times.h"

#include "harness/core/mcb.h"
#include "harness/timing/time_base.h"

namespace korvane {

// Turns waits given in seconds into deadlines on the performance counter, which a polling command
// compares with the current counter. EffectiveMaxWait picks the seconds, StartWait must fill the
// WaitTimes before the other two read it, and WaitReportDue moves next_report on each time it
// returns true. Without a Control block the defaults of ControlInfoBlk apply.
std::int32_t EffectiveMaxWait(const MCB& mcb, std::int32_t cmd_max_wait) {
  if (cmd_max_wait >= 0) return cmd_max_wait;
  return mcb.control ? mcb.control->test_max_wait : ControlInfoBlk{}.test_max_wait;
}

void StartWait(MCB& mcb, WaitTimes& wait, std::int32_t max_wait) {
  wait.max_wait = max_wait;
  wait.start = mcb.clock->Counter();
  // Widened to 64 bits before the multiplication, because seconds times frequency can exceed 32
  // bits. A negative wait counts as 0 and has expired at once.
  wait.give_up = wait.start + std::int64_t{max_wait < 0 ? 0 : max_wait} * CounterFrequency(mcb);
  wait.next_report = wait.start;
}

bool WaitExpired(MCB& mcb, const WaitTimes& wait) { return mcb.clock->Counter() >= wait.give_up; }

bool WaitReportDue(MCB& mcb, WaitTimes& wait) {
  const std::int64_t now = mcb.clock->Counter();
  if (now < wait.next_report) return false;
  const std::int32_t interval = mcb.control ? mcb.control->next_log_msg_interval : ControlInfoBlk{}.next_log_msg_interval;
  // Counted from now, not from the missed due time: with an interval of 5, a line due at second 5
  // but polled at second 7 is next due at 12, so late polls cause no burst of lines.
  wait.next_report = now + std::int64_t{interval < 0 ? 0 : interval} * CounterFrequency(mcb);
  return true;
}

}  // namespace korvane
