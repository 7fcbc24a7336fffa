// OpenResources, the start-up phase that connects to the queue managers.
//
// For each connection of the MCB's list, in definition order: MQCONN, or MQCONNX with a client channel
// definition when the connection names a channel or host (client_connection.h), skipped for QMgr
// "NONE"; then an inquiry of the queue-manager object, which replaces the connection's QMgr by the
// queue manager's own name and stores its CodedCharSetId, and, when the script holds an MqscCommand, an
// inquiry of the reply model queue's MaximumMessageLength, which sizes the MCB's MQSC reply buffer.
// When no connection is defined and the script uses the queue manager, "DefConn" is made for the
// default queue manager first. The first failure ends the phase; connections made so far stay
// connected for EndRun to back out and disconnect. Every decision rests on the reason code alone.
//
// The phase is declared with the others in harness/driver/phases.h: int OpenResources(MCB&).
#pragma once

#include <cmqc.h>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// The first step of OpenResources alone: "DefConn" when no connection is defined and the script uses
/// the queue manager. 0 or -1 (memory ran out). A script check runs this instead of OpenResources.
int DefineDefaultConnection(MCB& mcb);

/// The open options of the queue-manager and reply-model-queue inquiries.
inline constexpr MQLONG kInquireOptions = MQOO_INQUIRE + MQOO_FAIL_IF_QUIESCING;

}  // namespace korvane
