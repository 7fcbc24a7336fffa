// The end of a test (counters and result reported and counted) and FindFinally, alone.
#include "harness/run/test_end.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/run/run_test_fixture.h"
#include "harness/run/test_flow.h"

namespace korvane {
namespace {

using ::testing::ElementsAre;

// Checks the log lines, report lines and run counts that ending or activating a test leaves
// behind, then the search for a Finally block. The fixture holds test 12, Orders, in a run of one
// incomplete test, so one ReportTestEnd call must bring the incomplete count to 0 and add one to a
// single outcome. The FindFinally table needs no run at all and builds a new TestInfoBlk for each
// row.
class TestEndTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    test_.number = 12;
    test_.name = "Orders";
    mcb_.tests_total = mcb_.tests_incomplete = 1;
  }
  TestInfoBlk test_;
};

TEST_F(TestEndTest, CountersOfTheUsedKindsInTheirOrderThenTheResult) {
  // Compare is marked before GetMsg, yet its line is expected second: the order comes from the
  // kind's index, not from the order of use.
  test_.counters.Used(CountedCommand::kCompare) = true;
  test_.counters.Used(CountedCommand::kGetMsg) = true;
  test_.counters[CountedCommand::kGetMsg] = {3, 2, 1};
  test_.counters[CountedCommand::kCompare] = {1, 1, 0};
  test_.counters[CountedCommand::kPutMsg] = {9, 9, 0};  // counted but not used: not shown
  ReportTestEnd(mcb_, test_);
  const auto expected = ElementsAre("I166 Test Num=012 TotalGetMsg=3 SuccessfulGetMsg=2 FailedGetMsg=1.",
                                    "I170 Test Num=012 TotalCompare=1 SuccessfulCompare=1 FailedCompare=0.",
                                    "I036 Test Num=012 Test=Orders. Completed successfully.");
  EXPECT_THAT(LogLines(), expected);
  EXPECT_THAT(ReportLines(), expected);
  EXPECT_EQ(mcb_.tests_successful, 1);
  EXPECT_EQ(mcb_.tests_incomplete, 0);
}

TEST_F(TestEndTest, TheResultOrTheFailedBeforeFinallyFlagFailsTheTest) {
  struct Row {
    std::int32_t result;
    bool failed_before_finally;
    bool failed;
  };
  // The four combinations of result and flag. Only 0 with the flag clear is a success; 0 with the
  // flag set is a test that failed and then came through its Finally block with a clean result.
  for (const Row& row : {Row{0, false, false}, Row{-1, false, true}, Row{0, true, true}, Row{-1, true, true}}) {
    // A new log stream for each row, so that LogLines holds the line of this row alone.
    control().log_stream.reset(std::tmpfile());
    mcb_.tests_successful = mcb_.tests_failed = 0;
    mcb_.tests_incomplete = 1;
    // Both fields are set again in each row because ReportTestEnd writes -1 into the result when
    // the flag is set, and that would carry over to the next row.
    test_.result = row.result;
    test_.failed_before_finally = row.failed_before_finally;
    ReportTestEnd(mcb_, test_);
    EXPECT_THAT(LogLines(), ElementsAre(row.failed ? "E050 Test Num=012 Name=Orders failed."
                                                   : "I036 Test Num=012 Test=Orders. Completed successfully."));
    EXPECT_EQ(mcb_.tests_failed, row.failed ? 1 : 0);
    EXPECT_EQ(mcb_.tests_successful, row.failed ? 0 : 1);
    EXPECT_EQ(mcb_.tests_incomplete, 0);
  }
}

TEST_F(TestEndTest, ActivationMovesTheHeadOfThePendingListToTheTail) {
  for (const char* name : {"A", "B"}) {
    auto test = std::make_unique<TestInfoBlk>();
    test->name = name;
    // The built-in variables must exist before activation, which sets the activation variables of
    // the test.
    CreateTestBuiltinVars(mcb_, *test);
    mcb_.pending_tests.push_back(std::move(test));
  }
  // One test is active already, so the checks on back() show that A was added behind it and not
  // merely into an empty list.
  mcb_.active_tests.push_back(std::make_unique<TestInfoBlk>());
  EXPECT_TRUE(ActivateNextPendingTest(mcb_));
  EXPECT_EQ(mcb_.active_tests.back()->name, "A");
  EXPECT_EQ(mcb_.pending_tests.front()->name, "B");
  EXPECT_TRUE(ActivateNextPendingTest(mcb_));
  // Nothing is pending by now: the call returns false, leaves the active list at 1 + 2 = 3 tests
  // and adds no third report line.
  EXPECT_FALSE(ActivateNextPendingTest(mcb_));
  EXPECT_EQ(mcb_.active_tests.size(), 3u);
  EXPECT_THAT(ReportLines(), ElementsAre("I035 Test Num=000 Test=A. Assigned to the active list.",
                                         "I035 Test Num=000 Test=B. Assigned to the active list."));
}

TEST(FindFinallyTest, FindsTheFinallyAfterTheCurrentCommandAndCarriesTheFailure) {
  struct Row {
    const char* what;
    std::vector<CommandType> commands;
    std::size_t current;
    std::int32_t result;
    std::size_t expected;  // commands.size(): none
    bool failed_before_finally;
  };
  using T = CommandType;
  // In the first row the search starts at index 1 and finds FinallyStart at 2, so -1 moves into
  // the flag. In the last row the current command is 1, the search starts at 2 and never sees the
  // FinallyStart at 0; a failing Finally block therefore ends the test instead of starting itself
  // again.
  const Row rows[] = {
      {"failure before Finally", {T::kStdOut, T::kStdOut, T::kFinallyStart, T::kFinallyEnd}, 0, -1, 2, true},
      {"break before Finally", {T::kBreak, T::kFinallyStart, T::kFinallyEnd}, 0, 0, 1, false},
      {"no Finally", {T::kStdOut, T::kStdOut}, 0, -1, 2, false},
      {"failure inside Finally", {T::kFinallyStart, T::kStdOut, T::kFinallyEnd}, 1, -1, 3, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestInfoBlk test;
    for (CommandType type : row.commands) AppendCommand(test.commands, std::make_unique<CommandBlk>(type));
    test.current_command = row.current;
    test.result = row.result;
    EXPECT_EQ(FindFinally(test), row.expected);
    EXPECT_EQ(test.failed_before_finally, row.failed_before_finally);
    // Going to a Finally block clears the result; ending the test keeps it.
    EXPECT_EQ(test.result, row.expected < row.commands.size() ? 0 : row.result);
  }
}

}  // namespace
}  // namespace korvane
