// The test scheduler: the run phase of KorvaneS.
//
// One explicit loop on one thread. A pass visits the active tests in list order; a visit calls the
// step function of the test's current command once, refreshes the test's built-in variables and acts
// on the state the command is left in (next command, a jump to a loop end or to the Finally block, or
// nothing while the command waits). A test with no current command has ended: it is reported,
// counted and released, and the head of the pending list takes its place at the tail of the active
// list, so `Concurrency` tests run side by side. A pass in which no step made progress ends with a
// sleep of `ConcurrencyWait` milliseconds through the MCB's clock. The log and the report are flushed
// when a visit ends a command or a test, and before that sleep: a command's lines reach them in one
// write, and the lines of a command that waits are written before the run waits.
//
// The run ends when the active list is empty, or early when the failure flag is set after a step
// (E037) or a command fails under OnError "FATAL" (E064), or at the first step boundary after a
// SIGINT or SIGTERM ("E+++ Run interrupted by signal N." in the log, the report and on the console).
// Tests left active or pending then stay counted as incomplete. While the loop runs, a terminal's
// status line shows the run's progress (run_progress.h).
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"
#include "harness/run/step_table.h"

namespace korvane {

/// Runs the tests with the program's step table. Returns 0 (the outcome is in the MCB's counters).
int RunTests(MCB& mcb);

/// Runs the tests with the given step table (unit tests pass fake step functions).
int RunTestsWith(MCB& mcb, const StepTable& table);

}  // namespace korvane
