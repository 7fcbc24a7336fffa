// ExecuteCommitCmd and ExecuteBackoutCmd: MQCMIT or MQBACK on a connection.
//
// A unit of work belongs to the connection, not to the test: every test on the same connection shares
// it, so a Commit in one test commits the others' syncpoint work on that connection as well. After
// the call the command's SuppressRC, ContinueOnRC and BreakOnRC lists apply; a failure completes
// instead when an If on %LastCC% or %LastRC% follows.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

std::int32_t ExecuteCommitCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);
std::int32_t ExecuteBackoutCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
