// The end of a test: its counters and result reported and counted, its blocks released, and the next
// pending test made active in its place.
#pragma once

#include <memory>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Writes the test's command counters (I162, I164, I166, I168, I170, for each kind the test uses) and
/// its result (E050 or I036) to the log and the report, and moves it from the incomplete count to the
/// failed or successful count. The failed-before-Finally flag turns the result into -1 first.
void ReportTestEnd(MCB& mcb, TestInfoBlk& test);

/// Releases a finished test: its command blocks, its variables, its buffers, its open queues (closed
/// by CloseTestQueues), then the test itself. A null test is left alone.
void EndTestCleanUp(MCB& mcb, std::unique_ptr<TestInfoBlk> test);

/// Closes and releases every queue the test holds open, with the close message of each (defined with
/// the queue objects, harness/mq/close_test_queues.cc).
void CloseTestQueues(MCB& mcb, TestInfoBlk& test);

/// Moves the head of the pending list to the tail of the active list, sets its activation variables
/// and writes I035 to the log and the report. False when nothing is pending.
bool ActivateNextPendingTest(MCB& mcb);

}  // namespace korvane
