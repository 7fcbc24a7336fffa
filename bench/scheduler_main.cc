// scheduler: the scheduler's own cost per step.
//
// Runs one test of many small commands through RunTests, once with the log suppressed and once with a
// log file, and the same step functions called by a plain loop (initialise, run, report, for each
// command in turn) in the same run. Each command's step function does the standard protocol and
// nothing else (I044, I045, I038, the codes), so what differs between the two is the scheduler: the
// visit, the dispatch through the table, the refresh of the 38 run-state built-ins after every step
// and the move to the next command. Prints microseconds per step of each and their ratio. Always
// exits 0.
//
// Usage: scheduler [commands] [repetitions]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/run/scheduler.h"
#include "harness/run/step_protocol.h"
#include "harness/run/step_table.h"
#include "harness/values/builtins.h"

namespace {

using korvane::CommandBlk;
using korvane::MCB;
using korvane::TestInfoBlk;
using SteadyClock = std::chrono::steady_clock;

constexpr int kStepsPerCommand = 3;  // initialise, run, report

std::int32_t PlainStep(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  switch (command.state) {
    case korvane::CMD_INITIALISE:
      korvane::WriteInitialise(mcb, test, command.Name());
      command.state = korvane::CMD_RUN;
      return 0;
    case korvane::CMD_RUN:
      if (!mcb.no_log) korvane::WriteRun(mcb, test, command.Name());
      return korvane::CompleteCommand(mcb, test, command, 0, 0);
    default: return korvane::FinishStep(mcb, test, command, "PlainStep");
  }
}

std::unique_ptr<TestInfoBlk> MakeTest(MCB& mcb, int commands) {
  auto test = std::make_unique<TestInfoBlk>();
  test->name = "Bench";
  test->number = 1;
  korvane::CreateTestBuiltinVars(mcb, *test);
  test->commands.reserve(static_cast<std::size_t>(commands));
  for (int i = 0; i < commands; ++i) {
    auto* c = korvane::AppendCommand(test->commands, std::make_unique<CommandBlk>(korvane::CommandType::kStdOut));
    c->state = korvane::CMD_INITIALISE;
  }
  return test;
}

void PrepareMcb(MCB& mcb, bool with_log) {
  mcb.control = std::make_unique<korvane::ControlInfoBlk>();
  mcb.counter_frequency = korvane::kCounterFrequency;
  if (with_log) mcb.control->log_stream.reset(std::tmpfile());
  mcb.control->report_stream.reset(std::fopen("/dev/null", "w"));
}

// Seconds of RunTests after the start of the execution phase (the wait for the whole second is not
// the scheduler's cost per step).
double TimeScheduler(int commands, bool with_log) {
  MCB mcb;
  PrepareMcb(mcb, with_log);
  korvane::StepTable table = korvane::DefaultStepTable();
  for (korvane::StepEntry& entry : table) entry.function = PlainStep;
  mcb.tests_total = mcb.tests_incomplete = 1;
  mcb.active_tests.push_back(MakeTest(mcb, commands));
  korvane::RunTestsWith(mcb, table);
  const std::int64_t ticks = mcb.clock->Counter() - mcb.run_start_counter;
  if (mcb.tests_successful != 1) std::fprintf(stderr, "scheduler: the benchmark test did not complete\n");
  return static_cast<double>(ticks) / 1e9;
}

double TimePlainLoop(int commands, bool with_log) {
  MCB mcb;
  PrepareMcb(mcb, with_log);
  mcb.no_log = !with_log;
  std::unique_ptr<TestInfoBlk> test = MakeTest(mcb, commands);
  const auto start = SteadyClock::now();
  for (auto& command : test->commands) {
    for (int step = 0; step < kStepsPerCommand; ++step) test->result = PlainStep(mcb, *test, *command);
  }
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int commands = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const double steps = static_cast<double>(commands) * kStepsPerCommand;
  std::printf("scheduler: %d commands, %.0f steps, best of %d\n", commands, steps, repetitions);
  for (bool with_log : {false, true}) {
    double scheduler = 1e300, plain = 1e300;
    for (int r = 0; r < repetitions; ++r) {
      scheduler = std::min(scheduler, TimeScheduler(commands, with_log));
      plain = std::min(plain, TimePlainLoop(commands, with_log));
    }
    const double us_scheduler = scheduler / steps * 1e6;
    const double us_plain = plain / steps * 1e6;
    std::printf("%-14s scheduler %.3f us/step  plain loop %.3f us/step  ratio %.2f\n",
                with_log ? "with log:" : "log suppressed:", us_scheduler, us_plain, us_scheduler / us_plain);
  }
  return 0;
}
