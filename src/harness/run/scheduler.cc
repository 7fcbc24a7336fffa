// RunTests: the start of the execution phase, the passes over the active list, and one visit.
#include "harness/run/scheduler.h"

#include <climits>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "harness/commands/control_flow_commands.h"
#include "harness/core/interrupt.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/driver/phases.h"
#include "harness/log/catalogue.h"
#include "harness/results/results_recorder.h"
#include "harness/run/run_progress.h"
#include "harness/run/step_protocol.h"
#include "harness/run/test_end.h"
#include "harness/run/test_flow.h"
#include "harness/values/builtins.h"

namespace korvane {
namespace {

class Scheduler {
 public:
  Scheduler(MCB& mcb, const StepTable& table) : mcb_(mcb), table_(table) {}

  void Run() {
    StartExecutionPhase();
    RunProgress progress(mcb_);  // erased again when the loop ends, before the run's closing lines
    mcb_.no_progress = true;
    while (!mcb_.active_tests.empty()) {
      if (Interrupted()) return;
      for (auto it = mcb_.active_tests.begin(); it != mcb_.active_tests.end();) {
        auto next = std::next(it);
        if (!Visit(it) || Interrupted()) return;
        progress.Refresh();
        it = next;
      }
      if (mcb_.active_tests.empty()) return;
      if (mcb_.no_progress) IdleSleep();
      mcb_.no_progress = true;
    }
  }

 private:
  using TestIter = std::list<std::unique_ptr<TestInfoBlk>>::iterator;

  const ControlInfoBlk& Control() const { return mcb_.control ? *mcb_.control : kDefaultControl; }
  bool LogOpen() const { return mcb_.control && mcb_.control->log_stream; }
  bool ReportOpen() const { return mcb_.control && mcb_.control->report_stream; }

  // Flags, the start on a whole second, the start counter and I075/I107.
  void StartExecutionPhase() {
    mcb_.tests_ran = true;
    if (!LogOpen()) mcb_.no_log = true;
    Clock& clock = FlushBeforeSleep(mcb_);
    // The phase starts within a millisecond of a new second.
    const std::time_t now = SleepUntilSecondAfter(clock, clock.Now()).second;
    mcb_.run_start_time = now;
    mcb_.run_start_counter = clock.Counter();
    const std::string started = FormatLocalTime(clock, now);
    ConsoleMsg(75, started);
    if (LogOpen()) LogMsg(mcb_, 75, started);
    if (ReportOpen()) ReportMsg(mcb_, 75, started);
    ReportMsg(mcb_, 107);
    FlushLogFiles(mcb_);
  }

  // One visit to the test at `it`. False when the run must end now. When the visit ends a command
  // (or the test), the log and the report get the command's lines in one write.
  bool Visit(TestIter it) {
    TestInfoBlk& test = **it;
    ResultsTestScope in_results(mcb_, test);
    bool command_ended = false;
    if (CommandBlk* command = test.CurrentCommand()) {
      if (command->state == CMD_INITIALISE) test.command_start = mcb_.clock->Counter();
      test.result = CallStep(table_, mcb_, test, *command);
      if (FatalErrorSeen()) return false;
      RefreshRunStateVars(mcb_, test);
      if (Results(mcb_) != nullptr) RecordStep(mcb_, test, *command, ElapsedSeconds(mcb_, test));
      if (!ActOnState(test, *command)) return false;
      command_ended = test.CurrentCommand() != command;
    }
    test.loop_to_leave = nullptr;
    if (test.CurrentCommand() == nullptr) {
      EndTest(it);
      command_ended = true;
    }
    if (command_ended) FlushLogFiles(mcb_);
    return true;
  }

  // At a step boundary: a SIGINT or SIGTERM received ends the run, said in the log, the report and on
  // the console. The tests still active or pending stay counted as incomplete.
  bool Interrupted() {
    const int signal_number = PendingInterrupt();
    if (signal_number == 0) return false;
    const std::string line = "Run interrupted by signal " + std::to_string(signal_number);
    LogMsg(mcb_, kRunErrorDetail, line);  // without a log it reaches the console
    if (LogOpen()) ConsoleMsg(kRunErrorDetail, line);
    if (ReportOpen()) ReportMsg(mcb_, kRunErrorDetail, line);
    return true;
  }

  // After every step: a failure flag ends the run with E037.
  bool FatalErrorSeen() {
    if (!mcb_.Failed()) return false;
    LogMsg(mcb_, 37);
    ReportMsg(mcb_, 37);
    return true;
  }

  // Step 5 of a visit. False when the run must end (OnError "FATAL", or a fatal error in the UserLog
  // that records the command's outcome).
  bool ActOnState(TestInfoBlk& test, CommandBlk& command) {
    switch (command.state) {
      case CMD_DONE:
        if (test.result == 0) {
          command.state = CMD_INITIALISE;
          test.current_command = command.position + 1;
        } else {
          RunFollowingUserLog(table_, mcb_, test);
          if (FatalErrorSeen()) return false;
          test.current_command = FindFinally(test);
        }
        return true;
      case CMD_FAILED:
        if (Control().on_error && *Control().on_error == "FATAL") {
          LogMsg(mcb_, 64, *Control().on_error);
          ++mcb_.tests_failed;
          --mcb_.tests_incomplete;
          mcb_.Fail();
          return false;
        }
        return true;  // E051 is reported on the test's next visit
      case CMD_BREAK:
      case CMD_CONTINUE:
        RunFollowingUserLog(table_, mcb_, test);
        if (FatalErrorSeen()) return false;
        JumpFromLoop(test, command, command.state == CMD_BREAK ? CMD_COMPLETED : CMD_RUN);
        return true;
      default:
        return true;  // waiting, or a step that left the command where it was
    }
  }

  // Break or continue: to the loop's end block in `end_state`, or without a loop to the Finally block.
  void JumpFromLoop(TestInfoBlk& test, CommandBlk& command, std::int32_t end_state) {
    ForStartBlk* loop = test.loop_to_leave;
    if (loop != nullptr && loop->end != nullptr) {
      command.state = CMD_INITIALISE;
      loop->end->state = end_state;
      test.current_command = loop->end->position;
      return;
    }
    test.current_command = FindFinally(test);
  }

  // Step 3 of a visit: the test at `it` has no current command.
  void EndTest(TestIter it) {
    std::unique_ptr<TestInfoBlk> test = std::move(*it);
    mcb_.active_tests.erase(it);
    ReportTestEnd(mcb_, *test);
    EndTestCleanUp(mcb_, std::move(test));
    ActivateNextPendingTest(mcb_);
  }

  void IdleSleep() {
    Clock& clock = FlushBeforeSleep(mcb_);  // the lines of the commands that wait
    const std::int32_t wait = Control().concurrency_wait;
    if (wait <= 0) return;
    clock.SleepMillis(wait);
    mcb_.concurrency_wait_total =
        mcb_.concurrency_wait_total > INT32_MAX - wait ? INT32_MAX : mcb_.concurrency_wait_total + wait;
  }

  static const ControlInfoBlk kDefaultControl;

  MCB& mcb_;
  const StepTable& table_;
};

const ControlInfoBlk Scheduler::kDefaultControl{};

}  // namespace

int RunTestsWith(MCB& mcb, const StepTable& table) {
  Scheduler(mcb, table).Run();
  return 0;
}

int RunTests(MCB& mcb) { return RunTestsWith(mcb, DefaultStepTable()); }

}  // namespace korvane
