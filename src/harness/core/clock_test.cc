/*
 * Checks the fake clock against exact values, and the system clock only for order and frequency.
 */
#include "harness/core/clock.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(FakeClockTest, SleepAdvancesCounterAndCalendar) {
  FakeClock clock;
  clock.SetNow(1000);
  clock.SleepMillis(1500);
  EXPECT_EQ(clock.Counter(), 1'500'000'000);
  // The odd 500 ms stay in the sub-second remainder, so the next 500 ms complete second 1002.
  EXPECT_EQ(clock.Now(), 1001);
  clock.SleepMillis(500);
  EXPECT_EQ(clock.Now(), 1002);
  clock.SleepMillis(0);
  clock.SleepMillis(-5);
  EXPECT_EQ(clock.slept_millis(), 2000);
  EXPECT_EQ(clock.Frequency(), 1'000'000'000);
}

TEST(FakeClockTest, FormatsLocalTime) {
  FakeClock clock;
  EXPECT_EQ(FormatLocalTime(clock, 3600 * 13 + 60 * 4 + 5), "13:04:05");
  EXPECT_EQ(FormatLocalTime(clock, 0, "%Y%m%d"), "19700101");
}

TEST(SystemClockTest, CounterIsMonotonic) {
  Clock& clock = SystemClock();
  auto first = clock.Counter();
  // Two readings may fall on the same tick, so equality passes.
  EXPECT_LE(first, clock.Counter());
  EXPECT_EQ(clock.Frequency(), kCounterFrequency);
}

}  // namespace
}  // namespace korvane
