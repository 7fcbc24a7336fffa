// Ending a queue-manager connection at the end of the run: MQBACK, so that a unit of work the script
// left open is backed out and never committed, then MQDISC. Both outcomes are logged (I196 or E197,
// I042 or E043) with the queue manager's name; a failure is only reported.
//
// The two calls go through a small table, the queue manager library's MQBACK and MQDISC unless a test
// stands in for the queue manager (SetConnectionEndCalls).
#pragma once

#include <cstdint>

namespace korvane {

struct ConnectionDefBlk;
struct MCB;

struct ConnectionEndCalls {
  /// MQBACK(Hconn, &CompCode, &Reason).
  void (*back)(std::int32_t hconn, std::int32_t* comp_code, std::int32_t* reason) = nullptr;
  /// MQDISC(&Hconn, &CompCode, &Reason).
  void (*disc)(std::int32_t* hconn, std::int32_t* comp_code, std::int32_t* reason) = nullptr;
};

/// Installs the calls; returns the previous ones.
ConnectionEndCalls SetConnectionEndCalls(ConnectionEndCalls calls);

/// Backs out and disconnects one connection whose handle is set; the handle is 0 afterwards.
void BackOutAndDisconnect(MCB& mcb, ConnectionDefBlk& connection);

}  // namespace korvane
