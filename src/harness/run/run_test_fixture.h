// For tests of the scheduler and the step protocol: an MCB on a fake clock with a log and a report in
// temporary files, tests built from fake command blocks, and a step table whose rows all run the fake
// step function below.
//
// FakeBlk follows the step protocol with a plan instead of an operation: it waits `waits` visits in
// CMD_RUN, then ends with its outcome (success, failure, break, continue, a fatal error, or a state
// the protocol does not know), after the reason-code lists have seen its codes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness/commands/command_fields.h"
#include "harness/commands/control_flow_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/console_capture.h"
#include "harness/log/message_writers.h"
#include "harness/run/reason_codes.h"
#include "harness/run/scheduler.h"
#include "harness/run/step_protocol.h"
#include "harness/run/step_table.h"
#include "harness/values/builtins.h"

namespace korvane {

enum class Outcome { kSucceed, kFail, kBreak, kContinue, kFatal, kOddState };

struct Plan {
  Outcome outcome = Outcome::kSucceed;
  int waits = 0;  ///< CMD_RUN visits spent waiting before the outcome
  std::int32_t cc = 0;
  std::int32_t rc = 0;
  std::optional<CountedCommand> counted;
  bool covered_by_if_follows = false;  ///< the command is one IfFollowsRule applies to
  std::string watch;                   ///< a variable of the test whose value each call records

  Plan& Watch(std::string name) { watch = std::move(name); return *this; }

  Plan& Wait(int visits) { waits = visits; return *this; }
  Plan& End(Outcome o) { outcome = o; return *this; }
  Plan& Codes(std::int32_t c, std::int32_t r) { cc = c; rc = r; return *this; }
  Plan& Fail(std::int32_t c = 2, std::int32_t r = 2033) { return End(Outcome::kFail).Codes(c, r); }
  Plan& Count(CountedCommand kind) { counted = kind; return *this; }
  Plan& CoveredByIfFollows() { covered_by_if_follows = true; return *this; }
};

/// What a fake block saw, kept outside the block so that it outlives the test.
struct Seen {
  std::vector<std::int32_t> results;  ///< the test's result at each call
  std::vector<std::string> watched;   ///< the watched variable's value at each call
  std::int32_t final_state = -1;      ///< the block's state when the test released it
};

struct FakeBlk : CommandBlk, LoopAndReasonCodes {
  FakeBlk(CommandType type, Plan p) : CommandBlk(type), plan(p), seen(std::make_shared<Seen>()) {}
  ~FakeBlk() override { seen->final_state = state; }
  Plan plan;
  int waited = 0;
  std::shared_ptr<Seen> seen;
};

inline std::int32_t FakeStep(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  auto& fake = static_cast<FakeBlk&>(command);
  fake.seen->results.push_back(test.result);
  const Plan& plan = fake.plan;
  if (!plan.watch.empty()) {
    const VarInfoBlk* var = FindTestVariable(mcb, test, plan.watch);
    fake.seen->watched.push_back(var && var->value ? *var->value : "<none>");
  }
  switch (command.state) {
    case CMD_INITIALISE:
      WriteInitialise(mcb, test, command.Name());
      command.state = CMD_RUN;
      return 0;
    case CMD_RUN: {
      WriteRun(mcb, test, command.Name());
      if (fake.waited < plan.waits) {
        ++fake.waited;
        SetTestCCRC(test, plan.cc, plan.rc);
        return 0;
      }
      fake.waited = 0;
      std::int32_t cc = plan.cc;
      std::int32_t rc = plan.rc;
      switch (ApplyReasonCodeLists(mcb, test, command, fake, cc, rc)) {
        case ReasonCodeAction::kBreak:
        case ReasonCodeAction::kContinue: return 0;
        case ReasonCodeAction::kSuppressed: return CompleteCommand(mcb, test, command, cc, rc, plan.counted);
        case ReasonCodeAction::kNone: break;
      }
      switch (plan.outcome) {
        case Outcome::kSucceed: return CompleteCommand(mcb, test, command, cc, rc, plan.counted);
        case Outcome::kFail:
          return FailRun(mcb, test, command, cc, rc, plan.counted, plan.covered_by_if_follows && IfFollowsRule(test));
        case Outcome::kBreak:
        case Outcome::kContinue:
          test.loop_to_leave = fake.loop;
          mcb.no_progress = false;
          command.state = plan.outcome == Outcome::kBreak ? CMD_BREAK : CMD_CONTINUE;
          return 0;
        case Outcome::kFatal: mcb.Fail(); return -1;
        case Outcome::kOddState: command.state = 42; return 0;
      }
      return -1;
    }
    default: return FinishStep(mcb, test, command, "FakeStep");
  }
}

/// For any block (loop starts, If starts, Finally markers): INITIALISE -> RUN -> DONE, passing into
/// what follows.
inline std::int32_t FakePassStep(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  switch (command.state) {
    case CMD_INITIALISE: WriteInitialise(mcb, test, command.Name()); command.state = CMD_RUN; return 0;
    case CMD_RUN: WriteRun(mcb, test, command.Name()); command.state = CMD_DONE; return 0;
    default: return FinishStep(mcb, test, command, "FakePassStep");
  }
}

/// Loop end for tests: completes when entered in CMD_RUN (a continue) or CMD_COMPLETED (a break),
/// without iterating.
inline std::int32_t FakeForEndStep(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  switch (command.state) {
    case CMD_INITIALISE: command.state = CMD_RUN; return 0;
    case CMD_RUN: WriteRun(mcb, test, command.Name()); command.state = CMD_COMPLETED; return 0;
    default: return FinishStep(mcb, test, command, "FakeForEndStep");
  }
}

/// The program's table with every built row replaced by the fakes.
inline StepTable FakeStepTable() {
  StepTable table = DefaultStepTable();
  for (StepEntry& entry : table) entry.function = FakeStep;
  table[static_cast<int>(CommandType::kForStart) - 1].function = FakePassStep;
  table[static_cast<int>(CommandType::kIfStart) - 1].function = FakePassStep;
  table[static_cast<int>(CommandType::kForEnd) - 1].function = FakeForEndStep;
  return table;
}

/// Builds a test's command list.
class TestBuilder {
 public:
  TestBuilder(MCB& mcb, std::string name) : test_(std::make_unique<TestInfoBlk>()) {
    test_->name = std::move(name);
    CreateTestBuiltinVars(mcb, *test_);
  }

  /// Appends a fake command (inside the innermost open loop, if any); returns what it will see.
  std::shared_ptr<Seen> Add(CommandType type, Plan plan = {}) { return AddFake(type, plan)->seen; }

  FakeBlk* AddFake(CommandType type, Plan plan = {}) {
    auto* block = static_cast<FakeBlk*>(AppendCommand(test_->commands, std::make_unique<FakeBlk>(type, plan)));
    block->loop = loops_.empty() ? nullptr : loops_.back();
    return block;
  }

  ForStartBlk* OpenLoop(std::string name) {
    auto* start = static_cast<ForStartBlk*>(
        AppendCommand(test_->commands, std::make_unique<ForStartBlk>(LoopKind::kFor)));
    start->name = std::move(name);
    loops_.push_back(start);
    return start;
  }

  ForEndBlk* CloseLoop() {
    ForStartBlk* start = loops_.back();
    loops_.pop_back();
    auto* end = static_cast<ForEndBlk*>(
        AppendCommand(test_->commands, std::make_unique<ForEndBlk>(LoopKind::kFor)));
    end->name = start->name;
    end->start = start;
    start->end = end;
    return end;
  }

  /// Appends a real block (an If start, say) that runs through FakePassStep.
  template <class Blk>
  Blk* AddBlock(std::unique_ptr<Blk> block) {
    return static_cast<Blk*>(AppendCommand(test_->commands, std::move(block)));
  }

  std::unique_ptr<TestInfoBlk> Build() { return std::move(test_); }

 private:
  std::unique_ptr<TestInfoBlk> test_;
  std::vector<ForStartBlk*> loops_;
};

class RunTest : public ::testing::Test {
 protected:
  static constexpr std::time_t kStart = 9 * 3600 + 41 * 60 + 7;  // 09:41:07 on the fake (UTC) clock

  void SetUp() override {
    clock_.SetNow(kStart);
    clock_.AdvanceNanos(400'000'000);  // part-way into the second
    mcb_.clock = &clock_;
    mcb_.counter_frequency = kCounterFrequency;
    mcb_.control = std::make_unique<ControlInfoBlk>();
    mcb_.control->log_stream.reset(std::tmpfile());
    mcb_.control->report_stream.reset(std::tmpfile());
  }

  ControlInfoBlk& control() { return *mcb_.control; }

  TestBuilder NewTest(std::string name) { return TestBuilder(mcb_, std::move(name)); }

  /// Adds a built test as PrepareTests leaves it: numbered, counted as incomplete, at its first
  /// command, every command in CMD_INITIALISE, pending; the first `Concurrency` become active.
  TestInfoBlk* AddTest(std::unique_ptr<TestInfoBlk> test) {
    test->number = static_cast<std::int32_t>(++numbered_);
    for (auto& command : test->commands) command->state = CMD_INITIALISE;
    test->current_command = 0;
    ++mcb_.tests_total;
    ++mcb_.tests_incomplete;
    TestInfoBlk* raw = test.get();
    auto& list = mcb_.active_tests.size() < static_cast<std::size_t>(control().concurrency) &&
                         mcb_.pending_tests.empty()
                     ? mcb_.active_tests
                     : mcb_.pending_tests;
    list.push_back(std::move(test));
    return raw;
  }

  static std::string ReadStream(std::FILE* stream) {
    std::string text;
    if (stream == nullptr) return text;
    std::fflush(stream);
    long end = std::ftell(stream);
    std::rewind(stream);
    text.resize(end > 0 ? static_cast<std::size_t>(end) : 0);
    if (!text.empty()) text.resize(std::fread(text.data(), 1, text.size(), stream));
    std::fseek(stream, 0, SEEK_END);
    return text;
  }

  /// The lines of a file without their "HH:MM:SS " stamp.
  static std::vector<std::string> Lines(std::FILE* stream) {
    std::vector<std::string> lines;
    std::istringstream in(ReadStream(stream));
    for (std::string line; std::getline(in, line);) lines.push_back(line.size() > 9 ? line.substr(9) : line);
    return lines;
  }

  std::vector<std::string> LogLines() {
    FlushLogFiles(mcb_);
    return Lines(control().log_stream.get());
  }
  std::vector<std::string> ReportLines() {
    FlushLogFiles(mcb_);
    return Lines(control().report_stream.get());
  }

  /// The log lines that start with one of the given message numbers ("I044", "E051", ...).
  std::vector<std::string> LogLinesOf(std::initializer_list<std::string_view> numbers) {
    std::vector<std::string> out;
    for (const std::string& line : LogLines()) {
      for (std::string_view n : numbers) {
        if (line.compare(0, n.size(), n) == 0) out.push_back(line);
      }
    }
    return out;
  }

  void Run() { RunTestsWith(mcb_, table_); }

  FakeClock clock_;
  MCB mcb_;
  StepTable table_ = FakeStepTable();
  ConsoleCapture console_;
  std::size_t numbered_ = 0;
};

}  // namespace korvane
