// PrepareTests, the last start-up phase: the variable listings, the interval checks, the tests
// numbered and their commands completed with the defaults and checked, the concurrency limits, and
// the first `Concurrency` tests moved to the active list.
#include <cstdint>
#include <iterator>

#include "harness/core/command_blk.h"
#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/catalogue.h"
#include "harness/prep/command_checks.h"
#include "harness/prep/command_defaults.h"
#include "harness/prep/interval_files.h"
#include "harness/prep/variable_listing.h"
#include "harness/values/builtins.h"

namespace korvane {
namespace {

// Every interval needs both its start and its end; all mismatches are reported before the phase
// fails. The interval files are opened here when the Control section asks for them.
void CheckIntervals(MCB& mcb) {
  const bool open_files = IntervalFilesWanted(mcb);
  for (const std::unique_ptr<IntervalInfoBlk>& interval : mcb.intervals) {
    if (interval->start_defined && !interval->end_defined) {
      LogMsg(mcb, 96, interval->name, "<Interval End>");
      mcb.Fail();
    } else if (interval->end_defined && !interval->start_defined) {
      LogMsg(mcb, 96, interval->name, "<Interval Start>");
      mcb.Fail();
    }
    if (open_files) OpenIntervalFile(mcb, *interval);
  }
}

// The command kinds whose use a test records for its per-test totals.
void MarkCommandUsed(TestInfoBlk& test, CommandType type) {
  switch (type) {
    case CommandType::kGetFile: test.counters.Used(CountedCommand::kGetFile) = true; break;
    case CommandType::kPutFile: test.counters.Used(CountedCommand::kPutFile) = true; break;
    case CommandType::kGetMsg: test.counters.Used(CountedCommand::kGetMsg) = true; break;
    case CommandType::kPutMsg: test.counters.Used(CountedCommand::kPutMsg) = true; break;
    case CommandType::kCompare: test.counters.Used(CountedCommand::kCompare) = true; break;
    default: break;
  }
}

int PrepareTest(MCB& mcb, TestInfoBlk& test, std::int32_t number) {
  test.number = number;
  test.result = 0;
  test.failed_before_finally = false;
  for (const std::unique_ptr<CommandBlk>& command : test.commands) {
    if (!IsCommandType(static_cast<std::int32_t>(command->type))) {
      LogMsg(mcb, 31, static_cast<std::int32_t>(command->type));
      mcb.Fail();
      return -1;
    }
    ApplyCommandDefaults(mcb.defaults.get(), *command);
    MarkCommandUsed(test, command->type);
    if (CheckCommand(mcb, test, *command) != 0) return -1;
    command->state = CMD_INITIALISE;
  }
  test.current_command = 0;
  LogMsg(mcb, 34, test.number, test.name);
  ReportMsg(mcb, 34, test.number, test.name);
  ++mcb.tests_total;
  ++mcb.tests_incomplete;
  return 0;
}

// GmoWait and MessageRate hold the scheduler's thread, so they need Concurrency 1.
int CheckConcurrency(MCB& mcb) {
  if (mcb.control->concurrency <= 1) return 0;
  int number = 0;
  if (mcb.gmo_wait_used) {
    number = 120;
  } else if (mcb.message_rate_used) {
    number = 127;
  } else {
    return 0;
  }
  ConsoleMsg(number);
  LogMsg(mcb, number);
  mcb.Fail();
  return -1;
}

void ActivateFirstTests(MCB& mcb) {
  for (std::int32_t n = 0; n < mcb.control->concurrency && !mcb.pending_tests.empty(); ++n) {
    mcb.active_tests.splice(mcb.active_tests.end(), mcb.pending_tests, mcb.pending_tests.begin());
    TestInfoBlk& test = *mcb.active_tests.back();
    SetActivationVars(mcb, test);
    LogMsg(mcb, 35, test.number, test.name);
    ReportMsg(mcb, 35, test.number, test.name);
  }
}

}  // namespace

int PrepareTests(MCB& mcb) {
  if (mcb.control == nullptr) {
    mcb.Fail();
    return -1;
  }
  if (LogVariableListings(mcb) != 0) return -1;
  CheckIntervals(mcb);
  if (mcb.Failed()) return -1;

  std::int32_t number = 0;
  for (const std::unique_ptr<TestInfoBlk>& test : mcb.pending_tests) {
    if (PrepareTest(mcb, *test, ++number) != 0) return -1;
  }
  if (CheckConcurrency(mcb) != 0) return -1;
  ActivateFirstTests(mcb);
  return 0;
}

}  // namespace korvane
