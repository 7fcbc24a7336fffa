// The waiting pattern on a fake clock.
#include "harness/run/wait_times.h"

#include <gtest/gtest.h>

#include "harness/core/mcb.h"

namespace korvane {
namespace {

// Drives the wait functions with a clock that moves only when a test advances it, so deadlines can
// be checked just before and exactly at their time. The fixture connects the clock and its
// frequency to the MCB and sets a TestMaxWait of 60 seconds and a report interval of 5.
class WaitTimesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mcb_.clock = &clock_;
    mcb_.counter_frequency = kCounterFrequency;
    mcb_.control = std::make_unique<ControlInfoBlk>();
    mcb_.control->test_max_wait = 60;
    mcb_.control->next_log_msg_interval = 5;
  }
  void Seconds(double s) { clock_.AdvanceNanos(static_cast<std::int64_t>(s * 1e9)); }

  FakeClock clock_;
  MCB mcb_;
};

TEST_F(WaitTimesTest, ACommandWithoutItsOwnWaitTakesTestMaxWait) {
  EXPECT_EQ(EffectiveMaxWait(mcb_, -1), 60);
  // 0 is a wait of its own, not a missing one; only a negative value falls back to 60.
  EXPECT_EQ(EffectiveMaxWait(mcb_, 0), 0);
  EXPECT_EQ(EffectiveMaxWait(mcb_, 3), 3);
}

TEST_F(WaitTimesTest, GivesUpAfterMaxWaitAndReportsEveryInterval) {
  WaitTimes wait;
  StartWait(mcb_, wait, 12);
  EXPECT_TRUE(WaitReportDue(mcb_, wait));  // the first line at once
  EXPECT_FALSE(WaitReportDue(mcb_, wait));
  Seconds(4.9);
  EXPECT_FALSE(WaitReportDue(mcb_, wait));
  Seconds(0.1);
  EXPECT_TRUE(WaitReportDue(mcb_, wait));
  // The clock stands at 4.9 + 0.1 + 6.9 = 11.9 seconds, just short of the 12 allowed. The next 0.1
  // reaches the give-up time exactly, which already counts as expired.
  Seconds(6.9);
  EXPECT_FALSE(WaitExpired(mcb_, wait));
  Seconds(0.1);
  EXPECT_TRUE(WaitExpired(mcb_, wait));
}

TEST_F(WaitTimesTest, AZeroWaitHasExpiredAtOnce) {
  WaitTimes wait;
  StartWait(mcb_, wait, 0);
  EXPECT_TRUE(WaitExpired(mcb_, wait));
}

}  // namespace
}  // namespace korvane
