// System and WaitOnTime.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <string>
#include <vector>

#include "harness/commands/control_flow_commands.h"
#include "harness/commands/wait_commands.h"
#include "harness/console/console_commands.h"
#include "harness/core/pending_log_clock.h"
#include "harness/core/scoped_temp_dir.h"
#include "harness/data/step_test_fixture.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

// Runs real shell commands through System and steps WaitOnTime on a fake clock, checking states,
// codes and log lines. Steps runs a block through in one call, while the wait tests that move the
// clock between visits set CMD_INITIALISE themselves and call Step. Those waits see time pass only
// through SetNow, so each completes on exactly the visit where its time is reached. Decoding a
// status is tested alone, with values built by hand.
TEST(DecodeSystemStatusTest, ExitStatusSignalAndNoInterpreter) {
  EXPECT_EQ(DecodeSystemStatus(0), 0);
  // A wait status holds the exit status in its second byte and a signal's number in the low bits:
  // 3 << 8 is exit status 3, while a bare SIGKILL, 9, is death by that signal and gives 128 + 9 =
  // 137.
  EXPECT_EQ(DecodeSystemStatus(3 << 8), 3);
  EXPECT_EQ(DecodeSystemStatus(255 << 8), 255);
  EXPECT_EQ(DecodeSystemStatus(SIGKILL), kSignalExitBase + SIGKILL);
  EXPECT_EQ(DecodeSystemStatus(-1), kRcSystemNotRun);
}

class SystemTest : public StepTest {
 protected:
  SystemBlk& System(std::string command, bool ignore_rc = false) {
    auto& c = Add<SystemBlk>();
    c.command = std::move(command);
    c.ignore_rc = ignore_rc;
    return c;
  }
};

TEST_F(SystemTest, ReturnCodes) {
  struct Case {
    const char* command;
    bool ignore_rc;
    bool fails;
    std::int32_t rc;     // LastRC afterwards
    const char* detail;  // the detail line
  };
  // In the kill case $$ is the shell itself, so the interpreter dies by the signal and 137 comes
  // from the decoding. In the last case the shell does run and returns 127 for a command it cannot
  // find, which is not kRcSystemNotRun.
  const Case cases[] = {
      {"true", false, false, 0, "I+++ Test Num=001     Command execution successful. RC=0."},
      {"exit 3", false, true, 3, "E+++ Test Num=001     Command execution failed. RC=3."},
      {"exit 3", true, false, 0, "I+++ Test Num=001     Command execution complete. Non-zero RC=3 ignored."},
      {"kill -KILL $$", false, true, 128 + SIGKILL, "Command execution failed. RC=137."},
      {"no-such-command-here 2>/dev/null", false, true, 127, "RC=127"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ClearLog();
    auto& block = System(c.command, c.ignore_rc);
    const auto results = Steps(ExecuteSystemCmd, block);
    EXPECT_EQ(Failed(results), c.fails);
    EXPECT_EQ(test.last_cc, c.fails ? 2 : 0);
    EXPECT_EQ(test.last_rc, c.rc);
    EXPECT_TRUE(Logged(c.detail)) << c.detail;
  }
  EXPECT_EQ(mcb.failure, 0);
}

TEST_F(SystemTest, TheCommandIsResolvedAndShown) {
  PutVar("code", "4");
  auto& c = System("exit %code%");
  Steps(ExecuteSystemCmd, c);
  EXPECT_EQ(test.last_rc, 4);
  EXPECT_TRUE(Logged("I044 Test Num=001   Command=System Command=exit %code%. Initialise."));
  EXPECT_TRUE(Logged("I045 Test Num=001   Command=System Command=exit 4. Run."));
}

// The If that follows reads LastRC, so the failure is left to it: the last step returns 0, no E051
// is logged, and the codes 2 and 3 stay for the condition to test.
TEST_F(SystemTest, AnIfOnLastRcAfterwardsTakesTheFailureOver) {
  auto& c = System("exit 3");
  auto& branch = Add<IfStartBlk>();
  branch.cond = "%LastRC% = 3";
  branch.uses_last_rc = true;
  const auto results = Steps(ExecuteSystemCmd, c);
  EXPECT_EQ(results.back(), 0);
  EXPECT_TRUE(LogLinesOf("E051").empty());
  EXPECT_EQ(LogLinesOf("I038").size(), 1u);
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, 3);
}

// Initialise fails before Run is reached, so no I045 line is written and the shell is not started.
TEST_F(SystemTest, AnUnresolvedCommandIsNotRun) {
  auto& c = System("touch should-not-exist-%nothing%");
  EXPECT_TRUE(Failed(Steps(ExecuteSystemCmd, c)));
  EXPECT_EQ(test.last_rc, kRcUnresolved);
  EXPECT_TRUE(LogLinesOf("I045").empty());
}

TEST_F(SystemTest, TheCommandFindsTheLogLinesMadeBeforeIt) {
  ScopedTempDir dir;
  const std::string log = dir.File("run.log");
  // grep exits 0 only if a line matches, so LastRC 0 means that log text had been flushed to this
  // file before the shell started.
  mcb.control->log_stream.reset(std::fopen(log.c_str(), "w+"));
  auto& c = System("grep -q 'Command=System Command=grep.* Run' " + log);
  Steps(ExecuteSystemCmd, c);
  EXPECT_EQ(test.last_rc, 0);  // its own I045 line was in the file when it ran
}

class WaitOnTimeTest : public StepTest {
 protected:
  WaitTimeBlk& Wait(WaitKind kind, std::string text) {
    auto& c = Add<WaitTimeBlk>();
    c.kind = kind;
    (kind == WaitKind::kInterval ? c.interval : kind == WaitKind::kIntervalMillis ? c.interval_millis : c.time) =
        std::move(text);
    return c;
  }
  std::int32_t Step(WaitTimeBlk& c) { return test.result = ExecuteWaitOnTimeCmd(mcb, test, c); }
};

TEST_F(WaitOnTimeTest, IntervalCompletesOnceTheCalendarReachesStartPlusInterval) {
  // At 5 seconds the next waiting line would come after the wait of 2 is over, so only the first
  // visit and the completion write an I045.
  mcb.control->next_log_msg_interval = 5;
  auto& c = Wait(WaitKind::kInterval, "2");
  c.state = CMD_INITIALISE;
  EXPECT_EQ(Step(c), 0);
  EXPECT_TRUE(Logged("I044 Test Num=001   Command=WaitOnTime Interval=2:0. Initialise."));
  EXPECT_EQ(Step(c), 0);  // first visit: the waiting line is due at the start
  EXPECT_EQ(c.state, CMD_RUN);
  // Set by hand to show which visits clear it: a waiting one leaves it, the completing one resets
  // it.
  mcb.no_progress = true;
  clock.SetNow(kNow + 1);
  EXPECT_EQ(Step(c), 0);
  EXPECT_EQ(c.state, CMD_RUN);
  EXPECT_TRUE(mcb.no_progress);  // waiting is not progress
  clock.SetNow(kNow + 2);
  EXPECT_EQ(Step(c), 0);
  EXPECT_EQ(c.state, CMD_COMPLETED);
  EXPECT_FALSE(mcb.no_progress);
  EXPECT_EQ(LogLinesOf("I045"), (std::vector<std::string>{"I045 Test Num=001   Command=WaitOnTime Interval=2:0. Run.",
                                                          "I045 Test Num=001   Command=WaitOnTime Interval=2:2. Run."}));
  EXPECT_EQ(Step(c), 0);
  EXPECT_EQ(c.state, CMD_DONE);
  EXPECT_EQ(clock.slept_millis(), 0);  // polled, never slept
}

TEST_F(WaitOnTimeTest, WaitingLinesFollowNextLogMsgInterval) {
  mcb.control->next_log_msg_interval = 3;
  auto& c = Wait(WaitKind::kInterval, "10");
  c.state = CMD_INITIALISE;
  Step(c);
  for (int s = 0; s < 10; ++s) {
    clock.SetNow(kNow + s);
    Step(c);
  }
  EXPECT_EQ(c.state, CMD_RUN);
  // Counted before the last step, since completion writes an I045 of its own.
  EXPECT_EQ(LogLinesOf("I045").size(), 4u);  // at 0, 3, 6 and 9 seconds
  clock.SetNow(kNow + 10);
  Step(c);
  EXPECT_EQ(c.state, CMD_COMPLETED);
}

TEST_F(WaitOnTimeTest, IntervalMillisSleepsThroughTheClockWithTheLogWritten) {
  PendingAtSleepClock sleeper(mcb);
  mcb.clock = &sleeper;
  auto& c = Wait(WaitKind::kIntervalMillis, "250");
  EXPECT_EQ(Steps(ExecuteWaitOnTimeCmd, c), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(sleeper.slept_millis(), 250);
  // One sleep, with no log lines pending when it began: the sleep holds the only thread, so the
  // log has to be written out first.
  EXPECT_EQ(sleeper.pending, std::vector<std::size_t>{0});
  // The sleeper is local and the mcb outlives it, so the pointer is put back before the scope
  // ends.
  mcb.clock = &clock;
  EXPECT_TRUE(Logged("I044 Test Num=001   Command=WaitOnTime IntervalMillis=250. Initialise."));
  EXPECT_TRUE(Logged("I045 Test Num=001   Command=WaitOnTime IntervalMillis=250. Run."));
}

TEST_F(WaitOnTimeTest, TimeOfDay) {
  // The fake clock's local time is UTC: kNow is 10:30:00.
  {
    auto& c = Wait(WaitKind::kTime, "000000");  // long past: completes at once
    EXPECT_EQ(Steps(ExecuteWaitOnTimeCmd, c).size(), 3u);
    EXPECT_TRUE(Logged("I045 Test Num=001   Command=WaitOnTime Time=000000-103000 . Run."));
  }
  {
    auto& c = Wait(WaitKind::kTime, "103002");
    c.state = CMD_INITIALISE;
    Step(c);
    Step(c);
    clock.SetNow(kNow + 1);
    Step(c);
    EXPECT_EQ(c.state, CMD_RUN);
    clock.SetNow(kNow + 2);
    Step(c);
    EXPECT_EQ(c.state, CMD_COMPLETED);
  }
}

TEST_F(WaitOnTimeTest, Failures) {
  struct Case {
    WaitKind kind;
    const char* text;
    std::int32_t rc;
    const char* line;
    bool fatal;
  };
  // "1e3" is refused although it reads as 1000 in floating point. Text that is not a number sets
  // mcb.failure, while an unresolved name fails the command and leaves it 0.
  const Case cases[] = {
      {WaitKind::kInterval, "two", kRcNotNumeric, "I044 Test Num=001   Command=WaitOnTime Invalid interval=two. Initialise.", true},
      {WaitKind::kIntervalMillis, "1e3", kRcNotNumeric, "Invalid IntervalMillis=1e3", true},
      {WaitKind::kInterval, "%nothing%", kRcUnresolved, "E046", false},
      {WaitKind::kTime, "%nothing%", kRcUnresolved, "E046", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearLog();
    mcb.failure = 0;
    auto& block = Wait(c.kind, c.text);
    EXPECT_TRUE(Failed(Steps(ExecuteWaitOnTimeCmd, block)));
    EXPECT_EQ(test.last_rc, c.rc);
    EXPECT_TRUE(Logged(c.line)) << c.line;
    EXPECT_EQ(mcb.failure != 0, c.fatal);
  }
}

}  // namespace
}  // namespace korvane
