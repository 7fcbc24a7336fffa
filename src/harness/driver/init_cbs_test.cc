/*
 * Runs InitCBs on an MCB with a fake clock and checks the banner, the blocks it makes and the
 * values it leaves behind. Each test calls InitCBs itself, after SetUp has put the clock in place,
 * because InitCBs reads the time from the MCB's clock straight away.
 */
#include <gtest/gtest.h>

#include <string>

#include "harness/core/build_info.h"
#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/console_capture.h"

namespace korvane {
namespace {

class InitCBsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.SetNow(13 * 3600 + 4 * 60 + 5);  // 13:04:05 on 1 January 1970 (the fake clock is UTC)
    mcb.clock = &clock;
  }

  // Declared before the MCB, which keeps a pointer to it, so the clock is destroyed last.
  FakeClock clock;
  MCB mcb;
  ConsoleCapture console;
};

// The script name loses its folder, here with backslashes, and only its last extension:
// "daily.run.xml" becomes "daily.run".
TEST_F(InitCBsTest, WritesTheStartBannerAndFillsTheMCB) {
  const char* argv[] = {"KorvaneS", "C:\\tests\\daily.run.xml"};
  ASSERT_EQ(InitCBs(mcb, 2, argv), 0);
  EXPECT_EQ(console.Text(), std::string("**** KorvaneS V1.3.0 Started at 13:04:05.  **** Compiled on ") +
                                BuildDate() + " at " + BuildTime() + " ****\n");
  EXPECT_EQ(mcb.time_text, "13:04:05");
  EXPECT_EQ(mcb.script_file_name, "C:\\tests\\daily.run.xml");
  EXPECT_EQ(mcb.script_name, "daily.run");
  EXPECT_FALSE(mcb.Failed());
  EXPECT_TRUE(mcb.no_progress);
  EXPECT_EQ(mcb.byte_order, kByteOrderLittle);
  EXPECT_EQ(mcb.counter_frequency, 1'000'000'000);
  // Half a millisecond in clock ticks: 1000000000 / 2000 = 500000.
  EXPECT_EQ(mcb.half_milli_ticks, 500'000);
  // InitCBs replaces the whole MCB and then restores this pointer; without that the clock would be
  // lost.
  EXPECT_EQ(mcb.clock, &clock);
}

TEST_F(InitCBsTest, MakesTheWorkAreasAndTheSettingBlocks) {
  const char* argv[] = {"KorvaneS", "s.xml"};
  ASSERT_EQ(InitCBs(mcb, 2, argv), 0);
  EXPECT_NE(mcb.secondary_parse, nullptr);
  EXPECT_NE(mcb.msg_set_parse, nullptr);
  EXPECT_NE(mcb.scratch_list, nullptr);
  EXPECT_NE(mcb.list_prototype, nullptr);
  EXPECT_NE(mcb.scratch_mqmd, nullptr);
  EXPECT_NE(mcb.mqmd_prototype, nullptr);
  ASSERT_NE(mcb.scratch_rfh2, nullptr);
  // Only the scratch block gets the native encoding; the prototype checked below keeps 0.
  EXPECT_EQ(mcb.scratch_rfh2->encoding, 546);
  ASSERT_NE(mcb.rfh2_prototype, nullptr);
  EXPECT_EQ(mcb.rfh2_prototype->encoding, 0);
  ASSERT_NE(mcb.control, nullptr);
  EXPECT_EQ(mcb.control->test_max_wait, 60);
  EXPECT_EQ(mcb.control->next_log_msg_interval, 5);
  EXPECT_EQ(mcb.control->concurrency, 1);
  EXPECT_EQ(mcb.control->concurrency_wait, 20);
  ASSERT_NE(mcb.defaults, nullptr);
  EXPECT_TRUE(mcb.defaults->variables.empty());
  EXPECT_TRUE(mcb.pending_tests.empty());
  EXPECT_TRUE(mcb.active_tests.empty());
  EXPECT_EQ(mcb.attributes[Attr::kName].view(), "");
}

// Counters, attributes and lists from earlier use must all vanish, since InitCBs assigns a new MCB
// over the old one and carries over only the clock and the check_only flag.
TEST_F(InitCBsTest, StartsFromACleanMCB) {
  mcb.failure = kFailed;
  mcb.tests_failed = 3;
  mcb.attributes[Attr::kName].Set("left over");
  mcb.pending_tests.push_back(std::make_unique<TestInfoBlk>());
  const char* argv[] = {"KorvaneS", "s.xml"};
  ASSERT_EQ(InitCBs(mcb, 2, argv), 0);
  EXPECT_FALSE(mcb.Failed());
  EXPECT_EQ(mcb.tests_failed, 0);
  EXPECT_TRUE(mcb.attributes[Attr::kName].empty());
  EXPECT_TRUE(mcb.pending_tests.empty());
}

}  // namespace
}  // namespace korvane
