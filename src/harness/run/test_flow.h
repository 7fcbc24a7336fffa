// Where a test goes after a failure, a break or a continue outside a loop, and the user-log entry
// that records a command's outcome even then.
#pragma once

#include <cstddef>

#include "harness/core/blocks_fwd.h"
#include "harness/run/step_table.h"

namespace korvane {

/// The index of the first FinallyStart command after the test's current command, or
/// test.commands.size() when there is none (the test ends). When one is found, a result of -1 sets the
/// failed-before-Finally flag, and the result becomes 0 in either case: the flag, not the result,
/// carries the failure through the Finally block.
std::size_t FindFinally(TestInfoBlk& test);

/// When the command after the current command is a UserLog, runs it to completion through the
/// table's UserLog step (at most three calls, while each returns 0) with the test's result set to 0,
/// then restores the result and puts the UserLog back to CMD_INITIALISE.
void RunFollowingUserLog(const StepTable& table, MCB& mcb, TestInfoBlk& test);

}  // namespace korvane
