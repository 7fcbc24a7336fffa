// FindFinally and RunFollowingUserLog.
#include "harness/run/test_flow.h"

#include "harness/core/command_blk.h"
#include "harness/core/test_info_blk.h"

namespace korvane {

// Finds where a test goes on after its normal order is broken, and runs a user-log entry in spite
// of a failure. Both functions look forward from current_command without moving it, and both
// change test.result: FindFinally clears it for good when it finds a block, while
// RunFollowingUserLog only borrows it. With current_command 0, FinallyStart at 2 and a result of
// -1, FindFinally returns 2 with the flag set and the result 0.
std::size_t FindFinally(TestInfoBlk& test) {
  const std::size_t count = test.commands.size();
  for (std::size_t i = test.current_command + 1; i < count; ++i) {
    if (test.commands[i]->type != CommandType::kFinallyStart) continue;
    if (test.result == -1) test.failed_before_finally = true;
    test.result = 0;
    return i;
  }
  return count;
}

void RunFollowingUserLog(const StepTable& table, MCB& mcb, TestInfoBlk& test) {
  constexpr int kMaxCalls = 3;  // initialise, write the entry, report completion
  const std::size_t next = test.current_command + 1;
  if (next >= test.commands.size()) return;
  CommandBlk& user_log = *test.commands[next];
  if (user_log.type != CommandType::kUserLog) return;
  const std::int32_t saved_result = test.result;
  test.result = 0;
  for (int call = 0; call < kMaxCalls; ++call) {
    // A return other than 0 ends the calls early, and whatever the step left in the result is
    // overwritten below.
    if (CallStep(table, mcb, test, user_log) != 0) break;
  }
  test.result = saved_result;
  // Back to the first state, so that the same block starts afresh if the test reaches it again, as
  // in a loop.
  user_log.state = CMD_INITIALISE;
}

}  // namespace korvane
