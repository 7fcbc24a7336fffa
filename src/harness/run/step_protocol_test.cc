// The step protocol's pieces, as tables of (state or outcome, lists) -> (next state, codes, messages).
#include "harness/run/step_protocol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/run/run_test_fixture.h"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the step helpers and the dispatch table against a controllable clock and a log that can
// be read back. Each test sets a state or calls a helper, then compares the resulting state,
// codes, counters, flags and exact log lines. The fixture supplies one test block numbered 7,
// which appears as 007 in the messages, and one GetMsg command. Tests that loop over rows reset or
// rebuild whatever the previous row changed, so that rows do not depend on their order.
class StepProtocolTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    test_.number = 7;
    test_.name = "T7";
    // Starts set, so that a helper which clears the flag can be told from one that leaves it
    // alone.
    mcb_.no_progress = true;
  }

  TestInfoBlk test_;
  CommandBlk command_{CommandType::kGetMsg};
};

TEST_F(StepProtocolTest, FinishStepReportsTheOutcomeOrALogicError) {
  struct Row {
    std::int32_t state;
    std::int32_t next_state;
    std::int32_t result;
    const char* message;
    bool fatal;  // failure flag, LastCC 2, LastRC 9970
  };
  // The last four rows all take the default branch of FinishStep: a state that belongs to an
  // earlier phase, two other named states, and 99 as an arbitrary number.
  const Row rows[] = {
      {CMD_COMPLETED, CMD_DONE, 0, "I038 Test Num=007   Command=GetMsg completed successfully. ExecutionTime=1.250000.",
       false},
      {CMD_FAILED, CMD_DONE, -1, "E051 Test Num=007   Command=GetMsg failed. ExecutionTime=1.250000.", false},
      {CMD_RUN, CMD_FAILED, -1, "E069 Test Num=007     ExecuteGetMsgCmd logic error.", true},
      {CMD_BUILT, CMD_FAILED, -1, "E069 Test Num=007     ExecuteGetMsgCmd logic error.", true},
      {CMD_BREAK, CMD_FAILED, -1, "E069 Test Num=007     ExecuteGetMsgCmd logic error.", true},
      {99, CMD_FAILED, -1, "E069 Test Num=007     ExecuteGetMsgCmd logic error.", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    // A new temporary file for each row, since the ElementsAre check below expects exactly one
    // message and would otherwise also see those of earlier rows.
    control().log_stream.reset(std::tmpfile());
    mcb_.failure = 0;
    mcb_.no_progress = true;
    // Must be read before the clock advances: the 1,250,000,000 ns added below are then the whole
    // difference, printed as 1.250000.
    test_.command_start = clock_.Counter();
    // Zeroed codes show that the two reports leave them alone, while a logic error overwrites them
    // with 2 and 9970.
    SetTestCCRC(test_, 0, 0);
    clock_.AdvanceNanos(1'250'000'000);
    command_.state = row.state;
    EXPECT_EQ(FinishStep(mcb_, test_, command_, "ExecuteGetMsgCmd"), row.result);
    EXPECT_EQ(command_.state, row.next_state);
    EXPECT_THAT(LogLines(), ElementsAre(row.message));
    EXPECT_EQ(mcb_.Failed(), row.fatal);
    EXPECT_EQ(mcb_.no_progress, row.fatal);  // only the reports count as progress
    EXPECT_EQ(test_.last_cc, row.fatal ? 2 : 0);
    EXPECT_EQ(test_.last_rc, row.fatal ? 9970 : 0);
  }
}

TEST_F(StepProtocolTest, FinishStepShowsTheGivenDisplayTextAndCanLeaveTheCodesAlone) {
  test_.command_start = clock_.Counter();
  command_.state = CMD_COMPLETED;
  FinishStep(mcb_, test_, command_, "ExecuteForEndCmd", "For(End)   Name=\"L\"");
  command_.state = CMD_INITIALISE;
  // A reason code of 5 differs from both the initial zero and 9970, so finding it afterwards
  // proves that the logic error wrote nothing.
  SetTestCCRC(test_, 1, 5);
  FinishStep(mcb_, test_, command_, "ExecuteIfEndCmd", std::nullopt, /*sets_codes=*/false);
  EXPECT_THAT(LogLines(), ElementsAre("I038 Test Num=007   Command=For(End)   Name=\"L\" completed successfully. "
                                      "ExecutionTime=0.000000.",
                                      "E069 Test Num=007     ExecuteIfEndCmd logic error."));
  EXPECT_EQ(test_.last_rc, 5);
}

TEST_F(StepProtocolTest, OutcomeHelpersSetStateCodesCountersAndProgress) {
  enum class Helper { kFailCommand, kComplete, kFailRun, kFailRunIfFollows };
  struct Row {
    const char* what;
    Helper helper;
    std::int32_t result;
    std::int32_t state;
    std::int32_t cc;
    std::int32_t rc;
    bool success_counted;
  };
  // The last two rows share their codes and their failed count; only the result and the state show
  // the effect of `if_follows`.
  const Row rows[] = {
      {"initialise failure", Helper::kFailCommand, -1, CMD_FAILED, 2, 9982, false},
      {"success", Helper::kComplete, 0, CMD_COMPLETED, 1, 2079, true},
      {"run failure", Helper::kFailRun, -1, CMD_FAILED, 2, 2033, false},
      {"run failure under IfFollowsRule", Helper::kFailRunIfFollows, 0, CMD_COMPLETED, 2, 2033, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Local blocks replace the fixture's here, because the counters add up and each row expects a
    // total of exactly 1.
    MCB mcb;
    TestInfoBlk test;
    CommandBlk command(CommandType::kGetMsg);
    command.state = CMD_RUN;
    std::int32_t result = 0;
    switch (row.helper) {
      case Helper::kFailCommand: result = FailCommand(mcb, test, command, 9982, CountedCommand::kGetMsg); break;
      case Helper::kComplete: result = CompleteCommand(mcb, test, command, 1, 2079, CountedCommand::kGetMsg); break;
      case Helper::kFailRun: result = FailRun(mcb, test, command, 2, 2033, CountedCommand::kGetMsg, false); break;
      case Helper::kFailRunIfFollows:
        result = FailRun(mcb, test, command, 2, 2033, CountedCommand::kGetMsg, true);
        break;
    }
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(command.state, row.state);
    EXPECT_EQ(test.last_cc, row.cc);
    EXPECT_EQ(test.last_rc, row.rc);
    EXPECT_FALSE(mcb.no_progress);
    // The same expectations hold for the test's own counters and for those of the whole script,
    // which one CountCommand call updates together.
    for (const CommandCount& count : {test.counters[CountedCommand::kGetMsg], mcb.commands[CountedCommand::kGetMsg]}) {
      EXPECT_EQ(count.total, 1);
      EXPECT_EQ(count.successful, row.success_counted ? 1 : 0);
      EXPECT_EQ(count.failed, row.success_counted ? 0 : 1);
    }
    // A kind that was not passed stays at zero, which shows that the count went to the right slot.
    EXPECT_EQ(test.counters[CountedCommand::kGetFile].total, 0);
  }
}

TEST_F(StepProtocolTest, AnUncountedCommandTouchesNoCounter) {
  // Both calls omit `counted`, so one success and one failure pass through without reaching
  // CountCommand.
  CompleteCommand(mcb_, test_, command_, 0, 0);
  FailCommand(mcb_, test_, command_, 9981);
  EXPECT_EQ(mcb_.commands.FailedTotal(), 0);
  for (const CommandCount& count : mcb_.commands.counts) EXPECT_EQ(count.total, 0);
}

TEST_F(StepProtocolTest, CountersStopAtTheirLargestValue) {
  // Only the test's counters start at the limit; the script's start at zero. One failure must
  // therefore leave the first at INT32_MAX and still raise the second to 1, as each count
  // saturates by itself.
  test_.counters[CountedCommand::kCompare].total = INT32_MAX;
  test_.counters[CountedCommand::kCompare].failed = INT32_MAX;
  CountCommand(mcb_, test_, CountedCommand::kCompare, false);
  EXPECT_EQ(test_.counters[CountedCommand::kCompare].total, INT32_MAX);
  EXPECT_EQ(test_.counters[CountedCommand::kCompare].failed, INT32_MAX);
  EXPECT_EQ(mcb_.commands[CountedCommand::kCompare].failed, 1);
}

TEST_F(StepProtocolTest, InitialiseAndRunLinesCarryTheSuffix) {
  WriteInitialise(mcb_, test_, "For(Start)", " Name=\"i\" 1:3:1");
  EXPECT_FALSE(mcb_.no_progress);
  // Set again because WriteInitialise has just cleared it; otherwise the check after the run lines
  // would prove nothing about WriteRun.
  mcb_.no_progress = true;
  WriteRun(mcb_, test_, "If(Start)", " Resolved Cond=\"1 = 1\"");
  WriteRun(mcb_, test_, "StdOut");
  EXPECT_TRUE(mcb_.no_progress);  // writing the run line alone is not progress
  EXPECT_THAT(LogLines(), ElementsAre("I044 Test Num=007   Command=For(Start) Name=\"i\" 1:3:1. Initialise.",
                                      "I045 Test Num=007   Command=If(Start) Resolved Cond=\"1 = 1\". Run.",
                                      "I045 Test Num=007   Command=StdOut. Run."));
}

TEST_F(StepProtocolTest, ElapsedSecondsCountsFromTheCommandStart) {
  test_.command_start = clock_.Counter();
  // 2,500,000 ns are 2.5 ms, hence 0.0025 seconds.
  clock_.AdvanceNanos(2'500'000);
  EXPECT_DOUBLE_EQ(ElapsedSeconds(mcb_, test_), 0.0025);
  mcb_.counter_frequency = 0;  // not read yet: the clock's own frequency stands in
  EXPECT_DOUBLE_EQ(ElapsedSeconds(mcb_, test_), 0.0025);
}

TEST_F(StepProtocolTest, TheDefaultTableNamesTheStepFunctionOfEveryCode) {
  const StepTable& table = DefaultStepTable();
  // Walks the codes rather than the rows, so it checks the lookup's offset as well as the table's
  // order.
  for (int code = kFirstCommandType; code <= kLastCommandType; ++code) {
    const StepEntry* entry = FindStepEntry(table, code);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(static_cast<int>(entry->type), code);
    EXPECT_TRUE(entry->name.starts_with("Execute") && entry->name.ends_with("Cmd")) << entry->name;
  }
  // Codes 0 and 38 lie just outside the two ends, and -1 would become a huge index if it were
  // converted before the range check.
  EXPECT_EQ(FindStepEntry(table, 0), nullptr);
  EXPECT_EQ(FindStepEntry(table, 38), nullptr);
  EXPECT_EQ(FindStepEntry(table, -1), nullptr);
  // Fixed pairs of code and name catch a row whose type is right but whose name belongs to another
  // command, which the prefix and suffix check above would let through.
  EXPECT_EQ(FindStepEntry(table, 10)->name, "ExecuteWaitOnMsgDepthCmd");
  EXPECT_EQ(FindStepEntry(table, 23)->name, "ExecuteMathCmd");
  EXPECT_EQ(FindStepEntry(table, 27)->name, "ExecuteMqscCommandCmd");
}

TEST_F(StepProtocolTest, CallStepRefusesACodeOutsideTheTable) {
  // Zero lies below the first command type, so no row exists and CallStep has no step name to
  // report.
  CommandBlk odd(static_cast<CommandType>(0));
  EXPECT_EQ(CallStep(DefaultStepTable(), mcb_, test_, odd), -1);
  EXPECT_TRUE(mcb_.Failed());
  // Exactly one line is expected: the number itself is logged, and no E069 follows.
  EXPECT_THAT(LogLines(), ElementsAre("E031 Fatal logic error. Unexpected CommandType=0."));
  EXPECT_THAT(console_.Text(), IsEmpty());
}

}  // namespace
}  // namespace korvane
