// MQBACK and MQDISC at the end of the run (see connection_end.h).
#include "harness/prep/connection_end.h"

#include <cmqc.h>

#include "harness/core/connection_def_blk.h"
#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"

namespace korvane {
namespace {

// The static keeps one pair for the whole program; it holds the MQI functions until
// SetConnectionEndCalls replaces them.
ConnectionEndCalls& Calls() {
  static ConnectionEndCalls calls{MQBACK, MQDISC};
  return calls;
}

}  // namespace

// Returns the replaced pair so that a caller can put it back afterwards.
ConnectionEndCalls SetConnectionEndCalls(ConnectionEndCalls calls) {
  ConnectionEndCalls previous = Calls();
  Calls() = calls;
  return previous;
}

void BackOutAndDisconnect(MCB& mcb, ConnectionDefBlk& connection) {
  const ConnectionEndCalls& calls = Calls();
  // The backout comes first because a normal MQDISC commits uncommitted work. A null pointer skips
  // the call and its message.
  if (calls.back != nullptr) {
    std::int32_t comp_code = 0;
    std::int32_t reason = 0;
    calls.back(connection.hconn, &comp_code, &reason);
    LogMsg(mcb, reason == 0 ? 196 : 197, connection.qmgr, comp_code, reason);
  }
  if (calls.disc != nullptr) {
    std::int32_t comp_code = 0;
    std::int32_t reason = 0;
    calls.disc(&connection.hconn, &comp_code, &reason);
    LogMsg(mcb, reason == 0 ? 42 : 43, connection.qmgr, comp_code, reason);
  }
  // Runs even after a failed or skipped call, so the block never looks connected afterwards.
  connection.hconn = 0;
  connection.connected = false;
}

}  // namespace korvane
