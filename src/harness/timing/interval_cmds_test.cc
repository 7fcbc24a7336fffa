// IntervalStart and IntervalEnd through the dispatch table: one step, I045 naming the interval, the
// mark recorded, done without I038; other states and failed writes fail the command.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "harness/commands/wait_commands.h"
#include "harness/prep/prep_test_fixture.h"
#include "harness/run/step_table.h"

namespace korvane {
namespace {

// Both commands share one interval, so the end step completes the record that the start step
// opened.
class IntervalCmdsTest : public PrepTest {
 protected:
  void SetUp() override {
    PrepTest::SetUp();
    mcb_.counter_frequency = kCounterFrequency;
    interval_.name = "Lat";
    start_.interval = &interval_;
    end_.interval = &interval_;
    test_.number = 3;
  }

  // Goes through the default table rather than calling the step functions, so the tests also cover
  // their registration.
  std::int32_t Step(CommandBlk& command) { return CallStep(DefaultStepTable(), mcb_, test_, command); }

  IntervalInfoBlk interval_;
  IntervalStartBlk start_;
  IntervalEndBlk end_;
  TestInfoBlk test_;
};

TEST_F(IntervalCmdsTest, EachCommandIsDoneInItsFirstStep) {
  OpenLogAndReport();
  start_.state = CMD_INITIALISE;
  EXPECT_EQ(Step(start_), 0);
  EXPECT_EQ(start_.state, CMD_DONE);
  // The clock moves by 250 ms between the two marks, and the record below must show exactly that
  // many ticks.
  clock_.AdvanceNanos(250'000'000);
  end_.state = CMD_INITIALISE;
  // Set beforehand so that the later check proves the step itself resets the flag.
  mcb_.no_progress = true;
  EXPECT_EQ(Step(end_), 0);
  EXPECT_EQ(end_.state, CMD_DONE);
  EXPECT_FALSE(mcb_.no_progress);

  ASSERT_EQ(interval_.records.size(), 1u);
  EXPECT_EQ(interval_.records.front().end - interval_.records.front().start, 250'000'000);
  EXPECT_EQ(Log(),
            "09:41:07 I045 Test Num=003   Command=IntervalStart Name=\"Lat\". Run.\n"
            "09:41:07 I045 Test Num=003   Command=IntervalEnd Name=\"Lat\". Run.\n");
}

TEST_F(IntervalCmdsTest, AStateOtherThanInitialiseIsALogicError) {
  const struct {
    CommandBlk* command;
    const char* step;
  } cases[] = {{&start_, "ExecuteIntervalStartCmd"}, {&end_, "ExecuteIntervalEndCmd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // The failure of the previous pass is cleared, otherwise Failed() would hold for the second
    // command whatever it did.
    mcb_.failure = 0;
    c.command->state = CMD_RUN;
    EXPECT_EQ(Step(*c.command), -1);
    EXPECT_EQ(c.command->state, CMD_FAILED);
    EXPECT_TRUE(mcb_.Failed());
    EXPECT_EQ(test_.last_rc, 9970);
  }
  // The state is checked before the mark is recorded, so a refused step leaves no record behind.
  EXPECT_TRUE(interval_.records.empty());
  EXPECT_EQ(console_.Text(), "E069 Test Num=003     ExecuteIntervalStartCmd logic error.\n"
                             "E069 Test Num=003     ExecuteIntervalEndCmd logic error.\n");
}

TEST_F(IntervalCmdsTest, AFailedRecordWriteFailsTheCommand) {
  // The file must exist before it can be opened for reading. A stream opened with "r" rejects
  // writes, which makes the record write fail without touching the disk setup.
  WriteFile(PathOf("Lat.iir"), "");
  interval_.file.reset(std::fopen(PathOf("Lat.iir").c_str(), "r"));
  start_.state = CMD_INITIALISE;
  // The start step still succeeds with the unwritable file, and the failure shows only at the end
  // mark.
  EXPECT_EQ(Step(start_), 0);
  end_.state = CMD_INITIALISE;
  EXPECT_EQ(Step(end_), -1);
  EXPECT_EQ(end_.state, CMD_FAILED);
  EXPECT_TRUE(mcb_.Failed());
}

}  // namespace
}  // namespace korvane
