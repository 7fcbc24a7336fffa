// Reporting, releasing and replacing a test that has ended.
#include "harness/run/test_end.h"

#include <utility>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"
#include "harness/results/results_recorder.h"
#include "harness/values/builtins.h"

namespace korvane {
namespace {

// The per-test counter message of each counted kind, in the order they are written.
constexpr int kCounterMessages[kCountedCommands] = {162, 164, 166, 168, 170};

}  // namespace

// Writes the counter lines before the result line. RecordTestEnd runs last, once test.result and
// the run's counts are final.
void ReportTestEnd(MCB& mcb, TestInfoBlk& test) {
  for (int kind = 0; kind < kCountedCommands; ++kind) {
    if (!test.counters.used[kind]) continue;
    const CommandCount& count = test.counters.counts[kind];
    LogMsg(mcb, kCounterMessages[kind], test.number, count.total, count.successful, count.failed);
    ReportMsg(mcb, kCounterMessages[kind], test.number, count.total, count.successful, count.failed);
  }
  // FindFinally sets the result to 0 when it enters a Finally block, so a failed test can arrive
  // here with 0. Without this line it would be counted as successful.
  if (test.failed_before_finally) test.result = -1;
  if (test.result != 0) {
    LogMsg(mcb, 50, test.number, test.name);
    ReportMsg(mcb, 50, test.number, test.name);
    ++mcb.tests_failed;
  } else {
    LogMsg(mcb, 36, test.number, test.name);
    ReportMsg(mcb, 36, test.number, test.name);
    ++mcb.tests_successful;
  }
  --mcb.tests_incomplete;
  RecordTestEnd(mcb, test);
}

void EndTestCleanUp(MCB& mcb, std::unique_ptr<TestInfoBlk> test) {
  if (!test) return;
  test->loop_to_leave = nullptr;
  test->commands.clear();
  test->builtins.reset();
  test->variables.clear();
  test->buffers.clear();
  // Needs the TestInfoBlk itself, so it runs before the reset below.
  CloseTestQueues(mcb, *test);
  test.reset();
}

bool ActivateNextPendingTest(MCB& mcb) {
  if (mcb.pending_tests.empty()) return false;
  // splice relinks the list node, so the test is neither copied nor reallocated and pointers to it
  // stay valid. It becomes the last element, which is why back() on the next line is the test just
  // moved.
  mcb.active_tests.splice(mcb.active_tests.end(), mcb.pending_tests, mcb.pending_tests.begin());
  TestInfoBlk& test = *mcb.active_tests.back();
  SetActivationVars(mcb, test);
  LogMsg(mcb, 35, test.number, test.name);
  ReportMsg(mcb, 35, test.number, test.name);
  return true;
}

}  // namespace korvane
