// scheduler: the scheduler's own cost per step.
//
// A script with one test runs InlineData + Length 100,000 times: in a For loop when the loop commands
// are built, else as a flat list of commands. It is prepared by the real start-up phases and run by
// RunTests, once with the log suppressed and once with a log file. In the same run, the same prepared
// commands are stepped by a plain C++ loop that calls the same step functions directly (initialise,
// run, report for each command in turn, no scheduler). Prints microseconds per step of both and the
// ratio; the targets are under 3 microseconds per step without a log, and within 3 times the plain
// loop. A step is one call of a step function. Always exits 0 unless the script cannot run.
//
// Usage: scheduler [iterations] [repetitions]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/driver/driver.h"
#include "harness/driver/phases.h"
#include "harness/log/console.h"
#include "harness/run/step_table.h"

namespace {

using korvane::CommandType;
using korvane::MCB;
using SteadyClock = std::chrono::steady_clock;

constexpr int kStepsPerCommand = 3;  // initialise, run, report

bool Built(CommandType type) {
  return korvane::FindStepEntry(korvane::DefaultStepTable(), static_cast<int>(type))->function != nullptr;
}

bool LoopBuilt() { return Built(CommandType::kForStart) && Built(CommandType::kForEnd); }

std::string Script(int iterations, const std::string& log_file) {
  const std::string body =
      "<InlineData><Data>Hello from the scheduler benchmark</Data></InlineData>"
      "<Length Name=\"Len\" Of=\"Hello from the scheduler benchmark\"/>";
  std::string text =
      "<?xml version=\"1.0\"?>\n<Korvane><Control>"
      "<TestLog><File>" + log_file + "</File></TestLog>"
      "<TestReport><File>NONE</File></TestReport>"
      "</Control><Test Name=\"Bench\">";
  if (LoopBuilt()) {
    text += "<For Name=\"i\" From=\"1\" To=\"" + std::to_string(iterations) + "\" Incr=\"1\">" + body + "</For>";
  } else {
    for (int i = 0; i < iterations; ++i) text += body;
  }
  text += "</Test></Korvane>\n";
  return text;
}

// The start-up phases up to PrepareTests on `mcb`.
bool Prepare(MCB& mcb, const std::string& path) {
  const char* argv[] = {"KorvaneS", path.c_str()};
  return korvane::RunStartupPhases(mcb, korvane::StartupPhases(), 2, argv) == 0 && mcb.active_tests.size() == 1;
}

struct Timing {
  double seconds = 0;
  double steps = 0;
  bool ok = false;
};

// RunTests after the start of the execution phase (the wait for the whole second is no cost per step).
// Steps: 6 per iteration for the two commands, and in a loop 2 more (the loop start's run and the loop
// end's run) plus the start's and the end's first initialise and the end's report.
Timing TimeScheduler(const std::string& path, int iterations) {
  Timing t;
  MCB mcb;
  if (!Prepare(mcb, path)) return t;
  korvane::RunTests(mcb);
  t.seconds = static_cast<double>(mcb.clock->Counter() - mcb.run_start_counter) / 1e9;
  t.steps = 2.0 * kStepsPerCommand * iterations + (LoopBuilt() ? 2.0 * iterations + 3 : 0);
  t.ok = mcb.tests_successful == 1;
  korvane::EndRun(mcb);
  return t;
}

// The same InlineData and Length blocks stepped by a plain loop.
Timing TimePlainLoop(const std::string& path, int iterations) {
  Timing t;
  MCB mcb;
  if (!Prepare(mcb, path)) return t;
  korvane::TestInfoBlk& test = *mcb.active_tests.front();
  std::vector<korvane::CommandBlk*> work;
  for (auto& command : test.commands) {
    if (command->type == CommandType::kInlineData || command->type == CommandType::kLength) {
      work.push_back(command.get());
    }
  }
  const korvane::StepTable& table = korvane::DefaultStepTable();
  const int rounds = LoopBuilt() ? iterations : 1;
  const auto start = SteadyClock::now();
  for (int r = 0; r < rounds; ++r) {
    for (korvane::CommandBlk* command : work) {
      command->state = korvane::CMD_INITIALISE;
      test.current_command = command->position;
      for (int step = 0; step < kStepsPerCommand; ++step) {
        test.result = korvane::CallStep(table, mcb, test, *command);
      }
    }
  }
  t.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  t.steps = 2.0 * kStepsPerCommand * iterations;
  t.ok = !mcb.Failed();
  korvane::EndRun(mcb);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  for (CommandType type : {CommandType::kInlineData, CommandType::kLength}) {
    if (!Built(type)) {
      std::printf("scheduler: %s is not built yet; nothing to measure\n",
                  std::string(korvane::CommandTypeName(type)).c_str());
      return 0;
    }
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("scheduler_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::FILE* sink = std::fopen("/dev/null", "w");
  std::FILE* previous = korvane::SetConsoleStream(sink);

  struct Result {
    const char* what;
    Timing scheduler, plain;
  };
  std::vector<Result> results;
  bool ok = true;
  for (bool with_log : {false, true}) {
    const std::string script = (dir / "bench.xml").string();
    std::ofstream(script, std::ios::binary) << Script(iterations, with_log ? (dir / "bench.log").string() : "NONE");
    Result r{with_log ? "with log" : "log suppressed", {}, {}};
    r.scheduler.seconds = r.plain.seconds = 1e300;
    for (int rep = 0; rep < repetitions; ++rep) {
      Timing s = TimeScheduler(script, iterations);
      Timing p = TimePlainLoop(script, iterations);
      ok = ok && s.ok && p.ok;
      if (s.seconds < r.scheduler.seconds) r.scheduler = s;
      if (p.seconds < r.plain.seconds) r.plain = p;
      std::filesystem::remove(dir / "bench.log");
    }
    results.push_back(r);
  }
  korvane::SetConsoleStream(previous == stdout ? nullptr : previous);
  std::fclose(sink);
  std::filesystem::remove_all(dir);
  if (!ok) {
    std::fprintf(stderr, "scheduler: the benchmark script did not run cleanly\n");
    return 1;
  }

  std::printf("scheduler: %d iterations of InlineData + Length (%s), best of %d\n", iterations,
              LoopBuilt() ? "in a For loop" : "as a flat list", repetitions);
  for (const Result& r : results) {
    const double us_scheduler = r.scheduler.seconds / r.scheduler.steps * 1e6;
    const double us_plain = r.plain.seconds / r.plain.steps * 1e6;
    std::printf("%-15s scheduler %.3f us/step  plain loop %.3f us/step  ratio %.2f\n", r.what, us_scheduler,
                us_plain, us_scheduler / us_plain);
  }
  const Result& quiet = results.front();
  const double us = quiet.scheduler.seconds / quiet.scheduler.steps * 1e6;
  const double ratio = us / (quiet.plain.seconds / quiet.plain.steps * 1e6);
  std::printf("target without a log (under 3 us/step, within 3x the plain loop): %s\n",
              us < 3.0 && ratio <= 3.0 ? "met" : "NOT met");
  return 0;
}
