// The scheduler with fake step functions: the start of the execution phase, the passes, the
// command lifecycle as a test sees it, jumps, the end of a test, concurrency and the idle sleep.
#include "harness/run/scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "harness/core/interrupt.h"
#include "harness/core/pending_log_clock.h"
#include "harness/run/run_test_fixture.h"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// With the defaults of Fail, a command with this plan ends its first CMD_RUN visit in FailRun with
// CC=2 and RC=2033, uncounted and without the If rule. Builders take the plan by value, so the
// tests can share it.
const Plan kFail = Plan().Fail();

// SetUp puts the clock at 09:41:07.4, so the phase start sleeps 600 ms and records 09:41:08. With
// no test added, the loop body is not entered and the output is the announcement alone.
TEST_F(RunTest, StartsOnTheNextWholeSecondAndAnnouncesTheExecutionPhase) {
  Run();
  EXPECT_TRUE(mcb_.tests_ran);
  EXPECT_FALSE(mcb_.no_log);
  EXPECT_EQ(mcb_.run_start_time, kStart + 1);
  // This holds because nothing moves the fake clock after the start counter is read.
  EXPECT_EQ(mcb_.run_start_counter, clock_.Counter());
  const std::string i075 = "I075 Test load phase completed. Test execution phase started at 09:41:08.";
  EXPECT_EQ(console_.Text(), i075 + "\n");
  EXPECT_THAT(LogLines(), ElementsAre(i075));
  EXPECT_THAT(ReportLines(),
              ElementsAre(i075, "I107 =========================================================================="));
}

// The scheduler sends I075 to the console itself and skips the log and report copies when those
// streams are closed, so it appears once. I107 goes through ReportMsg without that check and so
// lands on the console when there is no report.
TEST_F(RunTest, WithoutLogOrReportTheAnnouncementReachesTheConsoleOnly) {
  control().log_stream.reset();
  control().report_stream.reset();
  Run();
  EXPECT_TRUE(mcb_.no_log);
  EXPECT_EQ(console_.Text(),
            "I075 Test load phase completed. Test execution phase started at 09:41:08.\n"
            "I107 ==========================================================================\n");
}

// Visit 1 takes the command from CMD_INITIALISE to CMD_RUN, visit 2 completes it, and visit 3
// writes I038 and leaves CMD_DONE. That same third visit moves past the last command and ends the
// test, so I162 and I036 follow without a further pass.
TEST_F(RunTest, ASuccessfulCommandTakesThreeVisitsAndTheTestCompletes) {
  auto t = NewTest("T1");
  t.Add(CommandType::kGetFile, Plan().Count(CountedCommand::kGetFile));
  TestInfoBlk* test = AddTest(t.Build());
  // The fixture does not set the used flag, so the test sets it by hand before the run. The
  // pointer from AddTest must not be used after Run here, because ending the test releases it.
  test->counters.Used(CountedCommand::kGetFile) = true;
  Run();
  EXPECT_THAT(LogLines(), ElementsAre(HasSubstr("I075"), "I044 Test Num=001   Command=GetFile. Initialise.",
                                      "I045 Test Num=001   Command=GetFile. Run.",
                                      "I038 Test Num=001   Command=GetFile completed successfully. "
                                      "ExecutionTime=0.000000.",
                                      "I162 Test Num=001 TotalGetFile=1 SuccessfulGetFile=1 FailedGetFile=0.",
                                      "I036 Test Num=001 Test=T1. Completed successfully."));
  EXPECT_THAT(ReportLines(), ElementsAre(HasSubstr("I075"), HasSubstr("I107"), HasSubstr("I162 Test Num=001"),
                                         "I036 Test Num=001 Test=T1. Completed successfully."));
  EXPECT_EQ(mcb_.tests_successful, 1);
  EXPECT_EQ(mcb_.tests_incomplete, 0);
  EXPECT_EQ(mcb_.commands[CountedCommand::kGetFile].successful, 1);
  EXPECT_TRUE(mcb_.active_tests.empty());
}

// Both tests wait in the same three passes, and the sleep belongs to the pass and not to the test:
// 3 x 7 = 21 ms, where a sleep per waiting test would give 42.
TEST_F(RunTest, WaitingCommandsSleepOncePerIdlePassAndTheExecutionTimeCountsTheWait) {
  control().concurrency = 2;
  control().concurrency_wait = 7;
  auto a = NewTest("A");
  a.Add(CommandType::kWaitOnMsgDepth, Plan().Wait(3));
  AddTest(a.Build());
  auto b = NewTest("B");
  b.Add(CommandType::kWaitOnMsgDepth, Plan().Wait(3));
  AddTest(b.Build());
  // Taken as a baseline so that the check below measures the sleeping done by Run alone.
  const std::int64_t slept_before_run = clock_.slept_millis();
  Run();
  // Pass 1 initialises both; passes 2 to 4 find both waiting and sleep; pass 5 completes both.
  EXPECT_EQ(mcb_.concurrency_wait_total, 21);
  EXPECT_EQ(clock_.slept_millis() - slept_before_run, 600 + 21);  // 600 ms to the whole second
  // The start counter is taken on the visit that finds CMD_INITIALISE and is left alone while the
  // command waits, so each test reports the full 21 ms.
  EXPECT_THAT(LogLinesOf({"I038"}),
              ElementsAre(HasSubstr("ExecutionTime=0.021000."), HasSubstr("ExecutionTime=0.021000.")));
}

// A waits in passes 2 and 3. B's first command completes in pass 2 and finishes in pass 3, so each
// pass in which A waits also holds progress by B, and the no-progress flag is down at its end.
TEST_F(RunTest, APassWithAnyProgressDoesNotSleep) {
  control().concurrency = 2;
  auto a = NewTest("A");
  a.Add(CommandType::kWaitOnMsgDepth, Plan().Wait(2));
  AddTest(a.Build());
  auto b = NewTest("B");
  for (int i = 0; i < 3; ++i) b.Add(CommandType::kStdOut);
  AddTest(b.Build());
  Run();
  EXPECT_EQ(mcb_.concurrency_wait_total, 0);
  EXPECT_EQ(mcb_.tests_successful, 2);
}

// The second visit leaves CMD_FAILED and the scheduler stays on the command. The third writes E051
// and ends in CMD_DONE with a non-zero result, which sends the test to FinallyStart instead of the
// next position.
TEST_F(RunTest, AFailedCommandReportsOnTheNextVisitThenRunsFinallyAndFailsTheTest) {
  auto t = NewTest("T1");
  t.Add(CommandType::kGetFile, kFail);
  auto skipped = t.Add(CommandType::kStdOut);
  t.Add(CommandType::kFinallyStart);
  t.Add(CommandType::kStdOut);
  t.Add(CommandType::kFinallyEnd);
  AddTest(t.Build());
  Run();
  EXPECT_THAT(LogLinesOf({"I044", "E051", "E050", "I036"}),
              ElementsAre("I044 Test Num=001   Command=GetFile. Initialise.",
                          "E051 Test Num=001   Command=GetFile failed. ExecutionTime=0.000000.",
                          "I044 Test Num=001   Command=FinallyStart. Initialise.",
                          "I044 Test Num=001   Command=StdOut. Initialise.",
                          "I044 Test Num=001   Command=FinallyEnd. Initialise.", "E050 Test Num=001 Name=T1 failed."));
  EXPECT_TRUE(skipped->results.empty());
  EXPECT_EQ(mcb_.tests_failed, 1);
  EXPECT_EQ(mcb_.tests_incomplete, 0);
  // A failed command marks its test, not the run: the MCB's failure flag would stop the other
  // tests as well.
  EXPECT_FALSE(mcb_.Failed());
}

// With no Finally block to jump to, the test is left without a current command and ends in the
// visit that writes E051. The single I044 line shows that the second StdOut was not started.
TEST_F(RunTest, AFailedCommandWithoutFinallyEndsTheTestAsFailed) {
  auto t = NewTest("T1");
  t.Add(CommandType::kStdOut, kFail);
  t.Add(CommandType::kStdOut);
  AddTest(t.Build());
  Run();
  EXPECT_THAT(LogLinesOf({"I044", "E051", "E050"}),
              ElementsAre(HasSubstr("StdOut. Initialise"), HasSubstr("E051"), "E050 Test Num=001 Name=T1 failed."));
  EXPECT_EQ(mcb_.tests_failed, 1);
}

// The run stops in pass 2, on the visit that leaves A in CMD_FAILED. E051 would come from A's next
// visit, so it is absent, and so is E037, because the failure flag is checked before OnError
// raises it.
TEST_F(RunTest, OnErrorFatalEndsTheRunAtTheFirstFailure) {
  control().concurrency = 2;
  control().on_error = "FATAL";
  auto a = NewTest("A");
  a.Add(CommandType::kStdOut, kFail);
  a.Add(CommandType::kFinallyStart);
  AddTest(a.Build());
  auto b = NewTest("B");
  b.Add(CommandType::kStdOut, Plan().Wait(100));
  AddTest(b.Build());
  Run();
  const std::vector<std::string> log = LogLines();
  EXPECT_EQ(log.back(), "E064 Processing terminated <OnError>FATAL</OnError> specified.");
  EXPECT_THAT(LogLinesOf({"E051", "E050", "E037", "I036"}), IsEmpty());
  EXPECT_THAT(ReportLines(), Not(testing::Contains(HasSubstr("E064"))));
  EXPECT_TRUE(mcb_.Failed());
  EXPECT_EQ(mcb_.tests_failed, 1);
  // A is moved from incomplete to failed by hand on this path, since EndTest is not reached. B was
  // only initialised and stays incomplete, and both tests remain on the active list.
  EXPECT_EQ(mcb_.tests_incomplete, 1);
  EXPECT_EQ(mcb_.active_tests.size(), 2u);
}

// The scheduler compares the whole text, so a difference in case, a trailing space or an empty
// value leaves the ordinary failure path in place.
TEST_F(RunTest, OnErrorOtherThanExactlyFatalDoesNotEndTheRun) {
  for (const char* text : {"fatal", "FATAL ", "", "CONTINUE"}) {
    SCOPED_TRACE(text);
    MCB& mcb = mcb_;
    // The cases share one MCB, so the failure flag and the counters are cleared before each of
    // them; otherwise the second case would count two failed tests.
    mcb.failure = 0;
    mcb.tests_failed = mcb.tests_incomplete = 0;
    control().on_error = text;
    auto t = NewTest("T");
    t.Add(CommandType::kStdOut, kFail);
    AddTest(t.Build());
    Run();
    EXPECT_FALSE(mcb.Failed());
    EXPECT_EQ(mcb.tests_failed, 1);
    EXPECT_EQ(mcb.tests_incomplete, 0);
  }
}

// A raises the failure flag on its second visit, and the run ends before B's turn in that pass.
// Unlike the OnError path, neither test changes counters, so both stay incomplete.
TEST_F(RunTest, AFatalErrorInAStepEndsTheRunWithE037) {
  control().concurrency = 2;
  auto a = NewTest("A");
  a.Add(CommandType::kStdOut, Plan().End(Outcome::kFatal));
  AddTest(a.Build());
  auto b = NewTest("B");
  auto never = b.Add(CommandType::kStdOut, Plan().Wait(5));
  AddTest(b.Build());
  Run();
  const std::string e037 = "E037 Fatal error whilst processing tests. Processing terminated.";
  EXPECT_EQ(LogLines().back(), e037);
  EXPECT_EQ(ReportLines().back(), e037);
  EXPECT_EQ(never->results.size(), 1u);  // initialised in pass 1, never visited again
  EXPECT_EQ(mcb_.tests_incomplete, 2);
}

// Type 99 is outside the step table, so the error comes from the lookup and no step function runs.
// That is why no I044 line precedes E031.
TEST_F(RunTest, AnUnknownCommandTypeWritesE031ThenE037) {
  auto t = NewTest("T");
  t.Add(static_cast<CommandType>(99));
  AddTest(t.Build());
  Run();
  EXPECT_THAT(LogLines(), ElementsAre(HasSubstr("I075"), "E031 Fatal logic error. Unexpected CommandType=99.",
                                      "E037 Fatal error whilst processing tests. Processing terminated."));
  EXPECT_EQ(mcb_.tests_incomplete, 1);
}

TEST_F(RunTest, ACommandWhoseStepFunctionIsNotBuiltFailsWithE069NamingIt) {
  // Command types count from 1 and table rows from 0, hence the subtraction.
  table_[static_cast<int>(CommandType::kGetMsg) - 1].function = nullptr;  // a row not built yet
  auto t = NewTest("T");
  t.Add(CommandType::kGetMsg);
  TestInfoBlk* test = AddTest(t.Build());
  Run();
  EXPECT_THAT(LogLines(), ElementsAre(HasSubstr("I075"), "E069 Test Num=001     ExecuteGetMsgCmd logic error.",
                                      "E037 Fatal error whilst processing tests. Processing terminated."));
  // The test can still be read after Run, because the failure flag ends the visit before EndTest
  // would release it.
  EXPECT_EQ(test->last_cc, 2);
  EXPECT_EQ(test->last_rc, 9970);
  EXPECT_EQ(test->commands[0]->state, CMD_FAILED);
}

// State 42 matches no case in ActOnState, so the command stays current. On the next visit FakeStep
// passes it to FinishStep, which reports the name FakeStep gave it; for a row without a function
// the name comes from the lookup instead.
TEST_F(RunTest, AStepThatLeavesAStateOutsideTheProtocolGetsE069OnTheNextVisit) {
  auto t = NewTest("T");
  t.Add(CommandType::kStdOut, Plan().End(Outcome::kOddState));
  AddTest(t.Build());
  Run();
  EXPECT_THAT(LogLinesOf({"E069", "E037"}),
              ElementsAre("E069 Test Num=001     FakeStep logic error.", HasSubstr("E037")));
}

// T1 ends while T2 is already held as the next iterator, and T3 is appended at the tail before T2
// is visited. The iterator taken at T2 therefore points to T3, which gets its first visit in pass
// 1.
TEST_F(RunTest, WithConcurrencyTwoTheThirdTestReplacesTheFirstToEndInTheSamePass) {
  control().concurrency = 2;
  AddTest(NewTest("T1").Build());  // no commands: ends on its first visit
  auto t2 = NewTest("T2");
  t2.Add(CommandType::kStdOut);
  AddTest(t2.Build());
  AddTest(NewTest("T3").Build());
  ASSERT_EQ(mcb_.pending_tests.size(), 1u);
  Run();
  EXPECT_THAT(LogLinesOf({"I035", "I036", "I044"}),
              ElementsAre("I036 Test Num=001 Test=T1. Completed successfully.",
                          "I035 Test Num=003 Test=T3. Assigned to the active list.",
                          "I044 Test Num=002   Command=StdOut. Initialise.",
                          "I036 Test Num=003 Test=T3. Completed successfully.",  // same pass, after T2
                          "I036 Test Num=002 Test=T2. Completed successfully."));
  EXPECT_THAT(ReportLines(), testing::Contains("I035 Test Num=003 Test=T3. Assigned to the active list."));
  EXPECT_EQ(mcb_.tests_successful, 3);
}

// When T2 is visited, the next iterator is already the end of the list, and appending T3 does not
// change that. The pass stops there, and T3 gets its first visit in pass 2, after T1.
TEST_F(RunTest, ATestActivatedByTheLastTestOfAPassWaitsForTheNextPass) {
  control().concurrency = 2;
  auto t1 = NewTest("T1");
  t1.Add(CommandType::kStdOut);
  AddTest(t1.Build());
  AddTest(NewTest("T2").Build());
  AddTest(NewTest("T3").Build());
  Run();
  EXPECT_THAT(LogLinesOf({"I035", "I036", "I044", "I045"}),
              ElementsAre("I044 Test Num=001   Command=StdOut. Initialise.",
                          "I036 Test Num=002 Test=T2. Completed successfully.",
                          "I035 Test Num=003 Test=T3. Assigned to the active list.",
                          "I045 Test Num=001   Command=StdOut. Run.",
                          "I036 Test Num=003 Test=T3. Completed successfully.",
                          "I036 Test Num=001 Test=T1. Completed successfully."));
}

// A break enters the loop end in CMD_COMPLETED and a continue enters it in CMD_RUN. The fake loop
// end writes I045 only from CMD_RUN and I038 from CMD_COMPLETED, so the counts 0 or 1 and then 1
// tell the two entries apart.
TEST_F(RunTest, BreakAndContinueInALoopJumpToTheLoopEnd) {
  struct Case {
    Outcome outcome;
    bool end_runs;  // the end block's CMD_RUN step (I045) runs: continue, not break
  };
  for (const Case& c : {Case{Outcome::kBreak, false}, Case{Outcome::kContinue, true}}) {
    SCOPED_TRACE(c.end_runs ? "continue" : "break");
    mcb_.tests_successful = mcb_.tests_incomplete = 0;
    // Numbering restarts and the log is replaced for each case, so that the test is Num=001 both
    // times and the counts below cover one case.
    numbered_ = 0;
    control().log_stream.reset(std::tmpfile());
    auto t = NewTest("T");
    t.OpenLoop("L");
    auto jump = t.Add(CommandType::kBreak, Plan().End(c.outcome));
    auto skipped = t.Add(CommandType::kStdOut);
    t.CloseLoop();
    auto after = t.Add(CommandType::kStdIn);
    AddTest(t.Build());
    Run();
    // The jump resets the command it leaves, so that a later iteration of the loop could start it
    // afresh. The value is recorded by the block's destructor and outlives the test.
    EXPECT_EQ(jump->final_state, CMD_INITIALISE);
    EXPECT_TRUE(skipped->results.empty());
    EXPECT_EQ(after->results.size(), 3u);
    EXPECT_EQ(LogLinesOf({"I045 Test Num=001   Command=For(End)  "}).size(), c.end_runs ? 1u : 0u);
    EXPECT_THAT(LogLinesOf({"I038 Test Num=001   Command=For(End)  "}), testing::SizeIs(1));
    EXPECT_EQ(mcb_.tests_successful, 1);
  }
}

// The commands have no enclosing loop, so loop_to_leave stays null and the jump goes to
// FinallyStart. The step result is 0, which is why the test counts as successful although StdOut
// was passed over.
TEST_F(RunTest, BreakOrContinueOutsideALoopGoesToFinallyWithoutFailingTheTest) {
  for (Outcome outcome : {Outcome::kBreak, Outcome::kContinue}) {
    mcb_.tests_successful = mcb_.tests_incomplete = 0;
    auto t = NewTest("T");
    t.Add(CommandType::kExitTest, Plan().End(outcome));
    auto skipped = t.Add(CommandType::kStdOut);
    t.Add(CommandType::kFinallyStart);
    auto finally_body = t.Add(CommandType::kStdOut);
    AddTest(t.Build());
    Run();
    EXPECT_TRUE(skipped->results.empty());
    EXPECT_EQ(finally_body->results.size(), 3u);
    EXPECT_EQ(mcb_.tests_successful, 1);
  }
}

// Both commands are planned to fail, but the reason-code lists are applied before the planned
// outcome is looked at. RC=2033 matches, FailRun is not reached, and the test keeps its success.
TEST_F(RunTest, BreakOnRCInALoopLeavesTheLoopAndOutsideEndsTheTestSuccessfully) {
  auto t = NewTest("T");
  t.OpenLoop("Outer");
  // AddFake returns the block itself, so that its lists can be filled before the run. The pointer
  // is valid until the test is released.
  FakeBlk* in_loop = t.AddFake(CommandType::kGetMsg, kFail);
  in_loop->reason_codes.break_on.Add(2033);
  t.CloseLoop();
  FakeBlk* outside = t.AddFake(CommandType::kGetMsg, kFail);
  outside->reason_codes.break_on.Add(2033);
  auto skipped = t.Add(CommandType::kStdOut);
  t.Add(CommandType::kFinallyStart);
  AddTest(t.Build());
  Run();
  EXPECT_THAT(LogLinesOf({"I118"}),
              ElementsAre("I118 Test Num=001     GetMsg CC=2 RC=2033 matched <BreakOnRC> condition. "
                          "Ending For/ForEver/ForEach loop Name=Outer",
                          "I118 Test Num=001     GetMsg CC=2 RC=2033 matched <BreakOnRC> condition. "
                          "Ending Test Name=T"));
  EXPECT_TRUE(skipped->results.empty());
  EXPECT_THAT(LogLinesOf({"E051", "E050"}), IsEmpty());
  EXPECT_EQ(mcb_.tests_successful, 1);
}

// The UserLog runs in the same visit that writes E051, before the jump to FinallyStart. Its own
// success does not clear the failure, so the test still ends with E050.
TEST_F(RunTest, AUserLogAfterAFailingCommandRecordsItBeforeFinally) {
  auto t = NewTest("T");
  t.Add(CommandType::kStdOut, kFail);
  auto user_log = t.Add(CommandType::kUserLog);
  t.Add(CommandType::kFinallyStart);
  AddTest(t.Build());
  Run();
  EXPECT_THAT(LogLinesOf({"E051", "I044", "I038", "E050"}),
              ElementsAre(HasSubstr("StdOut. Initialise"), HasSubstr("E051 Test Num=001   Command=StdOut failed"),
                          "I044 Test Num=001   Command=UserLog. Initialise.",
                          HasSubstr("Command=UserLog completed successfully"),
                          "I044 Test Num=001   Command=FinallyStart. Initialise.",
                          HasSubstr("FinallyStart completed"), "E050 Test Num=001 Name=T failed."));
  // Three calls, each seeing a result of 0, and the UserLog left ready to run again.
  EXPECT_THAT(user_log->results, ElementsAre(0, 0, 0));
  EXPECT_EQ(user_log->final_state, CMD_INITIALISE);
}

// The jump goes from the break straight to the loop end and so passes over the UserLog. The three
// calls therefore come from the scheduler running it directly before the jump, which also leaves
// it in CMD_INITIALISE for another iteration.
TEST_F(RunTest, AUserLogAfterABreakRunsBeforeTheJump) {
  auto t = NewTest("T");
  t.OpenLoop("L");
  t.Add(CommandType::kBreak, Plan().End(Outcome::kBreak));
  auto user_log = t.Add(CommandType::kUserLog);
  t.CloseLoop();
  AddTest(t.Build());
  Run();
  EXPECT_EQ(user_log->results.size(), 3u);
  EXPECT_EQ(user_log->final_state, CMD_INITIALISE);
  EXPECT_EQ(mcb_.tests_successful, 1);
}

// The check after StdOut's own step has passed by the time the UserLog fails, so the scheduler
// checks the failure flag a second time. Without that, the test would go on to FinallyStart;
// instead E037 follows and neither E050 nor I036 is written.
TEST_F(RunTest, AFatalErrorInTheFollowingUserLogEndsTheRun) {
  table_[static_cast<int>(CommandType::kUserLog) - 1].function = nullptr;  // not built: E069
  auto t = NewTest("T");
  t.Add(CommandType::kStdOut, kFail);
  t.Add(CommandType::kUserLog);
  t.Add(CommandType::kFinallyStart);
  AddTest(t.Build());
  Run();
  EXPECT_THAT(LogLinesOf({"E051", "E069", "E037", "E050", "I036"}),
              ElementsAre(HasSubstr("E051"), "E069 Test Num=001     ExecuteUserLogCmd logic error.",
                          HasSubstr("E037")));
}

// The plan asks for the If rule and the next command is an If that uses LastRC, so FailRun lets
// the command complete. The test succeeds, while the GetMsg counters still record one failure.
TEST_F(RunTest, AFailureFollowedByAnIfOnLastRCCompletesAndKeepsTheCodes) {
  auto t = NewTest("T");
  Plan plan = Plan().Fail().Count(CountedCommand::kGetMsg).CoveredByIfFollows();
  t.Add(CommandType::kGetMsg, plan);
  auto if_start = std::make_unique<IfStartBlk>();
  if_start->uses_last_rc = true;
  // A real If block is possible here because its row runs FakePassStep, which does not cast to
  // FakeBlk. A type whose row runs FakeStep has to be added as a FakeBlk.
  t.AddBlock(std::move(if_start));
  TestInfoBlk* test = AddTest(t.Build());
  test->counters.Used(CountedCommand::kGetMsg) = true;
  Run();
  EXPECT_THAT(LogLinesOf({"I038", "E051", "I166", "I036", "E050"}),
              ElementsAre(HasSubstr("Command=GetMsg completed successfully"),
                          "I166 Test Num=001 TotalGetMsg=1 SuccessfulGetMsg=0 FailedGetMsg=1.",
                          HasSubstr("I036")));
  EXPECT_EQ(mcb_.commands[CountedCommand::kGetMsg].failed, 1);
}

// Each call records the variable before it does any work, so it sees what the refresh after the
// previous step left. Codes 1 and 2033 go with a successful outcome here, so they are stored
// without failing the test.
TEST_F(RunTest, BuiltInsAreRefreshedAfterEveryStep) {
  auto t = NewTest("T");
  auto first = t.Add(CommandType::kStdOut, Plan().Codes(1, 2033).Watch("LastRC"));
  auto second = t.Add(CommandType::kStdOut, Plan().Watch("LastRC"));
  t.Add(CommandType::kGetFile, Plan().Count(CountedCommand::kGetFile));
  auto third = t.Add(CommandType::kStdOut, Plan().Watch("TestSuccessfulGetFile"));
  AddTest(t.Build());
  Run();
  // The first command stores its codes when it completes (its second call); the refresh after that
  // step is what the later calls see.
  EXPECT_THAT(first->watched, ElementsAre("", "0", "2033"));  // empty until the first refresh
  // The second command completes with RC 0 in its second call, so the old 2033 is seen twice and
  // its own 0 on the third.
  EXPECT_THAT(second->watched, ElementsAre("2033", "2033", "0"));
  // GetFile was counted before this command started and nothing counts another, so the value is 1
  // throughout.
  EXPECT_THAT(third->watched, ElementsAre("1", "1", "1"));
}

// T2 is built before the run but stays pending until T1 ends.
TEST_F(RunTest, ATestActivatedLaterGetsItsDateAndTimeVariablesThen) {
  auto t1 = NewTest("T1");
  t1.Add(CommandType::kWaitOnTime, Plan().Wait(100));  // 100 idle passes of 20 ms: two seconds on
  AddTest(t1.Build());
  auto t2 = NewTest("T2");
  auto seen = t2.Add(CommandType::kStdOut, Plan().Watch("ss"));
  AddTest(t2.Build());
  Run();
  ASSERT_FALSE(seen->watched.empty());
  // The first call comes before any refresh that follows a step of T2, so the value must have been
  // set on activation. A value kept from building the test would show the earlier second.
  EXPECT_EQ(seen->watched.front(), "10");  // 09:41:08 start + 2 s of waiting
}

TEST_F(RunTest, ADestroyedTestReleasesItsCommandBlocks) {
  // Derives from FakeBlk so that FakeStep's cast holds for it. The flag lives outside the block,
  // because it is written while the block is being destroyed.
  struct Probe : FakeBlk {
    explicit Probe(bool* gone) : FakeBlk(CommandType::kStdOut, {}), gone_(gone) {}
    ~Probe() override { *gone_ = true; }
    bool* gone_;
  };
  bool gone = false;
  auto t = NewTest("T");
  t.AddBlock(std::make_unique<Probe>(&gone));
  AddTest(t.Build());
  Run();
  EXPECT_TRUE(gone);
  EXPECT_TRUE(mcb_.active_tests.empty());
}

// A step function that receives SIGTERM during its third call.
// What the log still held unwritten when a step was called (with the command's state then), and
// when the clock was asked to sleep.
struct PendingAtStep {
  std::int32_t state;
  std::size_t pending;
};
// At namespace scope because a step function receives just the MCB, the test and the command.
// Entries persist between runs, so the test clears it first.
std::vector<PendingAtStep> pending_at_step;

// Records before it calls FakeStep, so the state is the one on entry and the bytes are those left
// by earlier steps. Recording afterwards would include the line this call writes.
std::int32_t StepSeeingThePendingLog(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  pending_at_step.push_back({command.state, mcb.control->log_stream.PendingBytes()});
  return FakeStep(mcb, test, command);
}

TEST_F(RunTest, ACommandsLinesAreWrittenWhenItEndsAndBeforeTheRunSleeps) {
  PendingAtSleepClock clock(mcb_);
  clock.SetNow(kStart);
  mcb_.clock = &clock;
  pending_at_step.clear();
  table_[static_cast<int>(CommandType::kWaitOnMsgDepth) - 1].function = StepSeeingThePendingLog;
  auto a = NewTest("A");
  a.Add(CommandType::kWaitOnMsgDepth, Plan().Wait(2));
  a.Add(CommandType::kWaitOnMsgDepth);
  AddTest(a.Build());
  // Gives the log something unwritten before the phase start sleeps, so that the first sleep is
  // checked as well as the idle ones.
  LogMsg(mcb_, 999, "made before the run");
  Run();
  // The first command: five visits, two of them waiting (each followed by an idle sleep); the
  // second: three visits. A command starts with the log written out; the visits within a command
  // add to the buffer, except after a sleep.
  ASSERT_EQ(pending_at_step.size(), 8u);
  // Calls 0 to 4 belong to the first command and 5 to 7 to the second, so these two indexes are
  // the calls that start a command.
  for (std::size_t i : {0u, 5u}) {
    EXPECT_EQ(pending_at_step[i].state, CMD_INITIALISE) << i;
    EXPECT_EQ(pending_at_step[i].pending, 0u) << i;
  }
  EXPECT_GT(pending_at_step[1].pending, 0u);  // the first command's I044 line, kept for one write
  EXPECT_GT(pending_at_step[6].pending, 0u);
  EXPECT_EQ(clock.pending, std::vector<std::size_t>(clock.pending.size(), 0));  // every sleep
  // The comparison above would also hold for an empty list. The start sleep and two idle sleeps
  // give at least three entries.
  EXPECT_GT(clock.pending.size(), 2u);
  EXPECT_EQ(LogLinesOf({"I038"}).size(), 2u);
  // The local clock is destroyed when the test body ends, before the fixture's MCB, so the MCB is
  // pointed back at the fixture's clock.
  mcb_.clock = &clock_;
}

// The signal is set after FakeStep has returned, so the third visit finishes its work and the
// scheduler notices at the boundary that follows. The call count is static and runs across all
// tests in the process.
std::int32_t StepInterruptedOnThirdCall(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  static int calls = 0;
  std::int32_t result = FakeStep(mcb, test, command);
  if (++calls == 3) SetPendingInterrupt(SIGTERM);
  return result;
}

// A uses its three calls to initialise and to wait twice, and B stays pending behind it. The
// interruption leaves both counted as incomplete and does not raise the failure flag.
TEST_F(RunTest, ASignalEndsTheRunAtTheNextStepBoundary) {
  table_[static_cast<int>(CommandType::kStdOut) - 1].function = StepInterruptedOnThirdCall;
  auto a = NewTest("A");
  auto waiting = a.Add(CommandType::kStdOut, Plan().Wait(100));
  AddTest(a.Build());
  auto b = NewTest("B");
  auto pending = b.Add(CommandType::kStdOut);
  AddTest(b.Build());
  Run();
  // The pending signal is not part of the MCB, so it has to be cleared here; left set, it would
  // stop the next Run in this process before its first step.
  SetPendingInterrupt(0);
  const std::string line = "E+++ Run interrupted by signal 15.";
  EXPECT_EQ(LogLines().back(), line);
  EXPECT_EQ(ReportLines().back(), line);
  EXPECT_THAT(console_.Text(), HasSubstr(line + "\n"));
  EXPECT_EQ(waiting->results.size(), 3u);  // no visit after the one that saw the signal
  EXPECT_TRUE(pending->results.empty());
  EXPECT_EQ(mcb_.tests_incomplete, 2);
  EXPECT_FALSE(mcb_.Failed());
}

// The phase start still runs and announces itself; the signal is found by the check at the head of
// the loop, before the first visit. With the log closed, LogMsg itself brings the line to the
// console, and the scheduler skips its separate console message.
TEST_F(RunTest, ASignalBeforeTheRunStartsRunsNoStep) {
  control().log_stream.reset();
  control().report_stream.reset();
  auto a = NewTest("A");
  auto never = a.Add(CommandType::kStdOut);
  AddTest(a.Build());
  SetPendingInterrupt(SIGINT);
  Run();
  SetPendingInterrupt(0);
  EXPECT_THAT(console_.Text(), HasSubstr("E+++ Run interrupted by signal 2.\n"));
  EXPECT_TRUE(never->results.empty());
  EXPECT_EQ(mcb_.tests_incomplete, 1);
}

}  // namespace
}  // namespace korvane
