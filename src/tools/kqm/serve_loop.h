// What the kqm tool's long-running servers (cmdserver, respond, trigger-monitor) share: the stop
// signals and the get that waits a little at a time, so that SIGINT or SIGTERM end a server
// cleanly between two messages.
#pragma once

#include <cmqc.h>

#include <string>

#include "mq_session.h"

namespace kqm::cli {

/// Installs the SIGINT / SIGTERM handlers that end a server loop.
void CatchStopSignals();
/// True once SIGINT or SIGTERM arrived.
bool StopRequested();

/// How long one get waits before the loop looks at the stop flag again: a server ends well within
/// 100 ms of a stop signal.
constexpr MQLONG kPollMs = 40;

/// Gets the next message into `data` (under syncpoint when `syncpoint`); returns 0,
/// MQRC_NO_MSG_AVAILABLE after a quiet poll, or the failure reason.
MQLONG GetNext(Connection* connection, Queue* queue, MQMD* md, std::string* data, bool syncpoint = true);

}  // namespace kqm::cli
