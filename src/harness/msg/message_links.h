// The links that a GetMsg or PutMsg makes at its initialisation, after its queue name is resolved:
// the names of its MQMD and RFH2 variables and of its connection, then the connection and the open
// queue. Both commands keep them in their run-time state under the same field names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "harness/core/blocks_fwd.h"
#include "harness/core/command_counters.h"
#include "harness/core/connection_def_blk.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/mq/mq_step_common.h"
#include "harness/mq/open_queue.h"
#include "harness/msg/message_details.h"

namespace korvane {

/// Resolves the `MQMD`, `RFH2` and `Connection` texts of `blk` into `run`, in that order and up to the
/// first that cannot be resolved; false then.
template <class Blk, class RunState>
bool ResolveLinkNames(MCB& mcb, TestInfoBlk& test, const Blk& blk, RunState& run) {
  std::optional<std::string> mqmd = ResolveCommandValue(mcb, test, blk.mqmd);
  std::optional<std::string> rfh2 = mqmd ? ResolveCommandValue(mcb, test, blk.rfh2) : std::nullopt;
  std::optional<std::string> connection = rfh2 ? ResolveCommandValue(mcb, test, blk.connection) : std::nullopt;
  if (!connection) return false;
  run.mqmd = *mqmd;
  run.rfh2 = *rfh2;
  run.connection = *connection;
  return true;
}

/// Finds the resolved connection and opens the queue `run.q` of the queue manager `qmgr` (empty: the
/// connection's own) on it. Returns the failed step's result: LastRC 9980 after E194 when the
/// connection is not defined; a failure that IfFollowsRule may turn, after "<queue> open failed", when
/// the queue does not open. Nothing when both are there.
template <class Blk, class RunState>
std::optional<std::int32_t> OpenLinkedQueue(MCB& mcb, TestInfoBlk& test, Blk& blk, RunState& run, CountedCommand kind,
                                            const std::string& qmgr) {
  run.conn = FindCommandConnection(mcb, run.connection);
  if (run.conn == nullptr) return FailWithReason(mcb, test, blk, kind, kRcConnectionNotFound);
  run.queue = OpenQueue(mcb, test, *run.conn, test.queues, run.q, qmgr, "", false);
  if (run.queue == nullptr) {
    ErrorDetail(mcb, test, QueueDetail(run.q, qmgr, run.conn->qmgr) + " open failed");
    return CountFailure(mcb, test, blk, kind, true);
  }
  return std::nullopt;
}

}  // namespace korvane
