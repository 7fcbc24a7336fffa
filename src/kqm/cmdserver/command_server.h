// The command server hook: how MQPUT and MQCMIT hand a request on SYSTEM.ADMIN.COMMAND.QUEUE to
// the command server. This declaration is owned by the MQI layer; the command server provides the
// definition (until it lands, cmdserver/pending_stub.cc provides one that leaves requests queued).
//
// Called only when the queue manager's CMDSERV is ENABLED: by MQPUT for a request put outside
// syncpoint (after the descriptor is completed: MsgId generated, context set), and by MQCMIT for
// each request the unit of work put, after the commit. Runs on the caller's thread with the
// caller's Store; no transaction is open.
#ifndef KQM_CMDSERVER_COMMAND_SERVER_H_
#define KQM_CMDSERVER_COMMAND_SERVER_H_

#include <cmqc.h>

#include <string_view>

namespace kqm {

class Store;

/// Executes one command request (PCF, descriptor `request_md`, data `request`) on `store`'s queue
/// manager and puts its responses to the request's ReplyToQ with store->PutMessage. Returns true
/// when it consumed the request (the caller then does not keep it on the queue), false to leave it
/// queued. Must not throw and must answer a malformed request with a PCF error response.
bool ServeCommandRequest(Store* store, const MQMD& request_md, std::string_view request);

}  // namespace kqm

#endif  // KQM_CMDSERVER_COMMAND_SERVER_H_
