#pragma once
// A clock for tests that notes, each time it is asked to sleep, how many bytes of the log were still
// unwritten: the log is to be written out before any sleep.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "harness/core/clock.h"
#include "harness/core/control_info_blk.h"
#include "harness/core/mcb.h"

namespace korvane {

class PendingAtSleepClock : public FakeClock {
 public:
  explicit PendingAtSleepClock(MCB& mcb) : mcb_(mcb) {}
  void SleepMillis(std::int64_t millis) override {
    pending.push_back(mcb_.control->log_stream.PendingBytes());
    FakeClock::SleepMillis(millis);
  }
  std::vector<std::size_t> pending;

 private:
  MCB& mcb_;
};

}  // namespace korvane
