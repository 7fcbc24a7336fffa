// The command server's work on one request, short of delivering it: the request's descriptor and
// PCF data in, the PCF response messages out. ServeCommandRequest (command_server.h) puts them to
// the request's ReplyToQ; tests and the fuzz target call this directly. Never throws; any request,
// however malformed, gets at least one response.
#pragma once

#include <cmqc.h>

#include <string>
#include <string_view>
#include <vector>

namespace kqm {

class Store;

/// The response messages (Format MQADMIN) to request `request` with descriptor `md`.
std::vector<std::string> AnswerCommandRequest(Store* store, const MQMD& md, std::string_view request);

}  // namespace kqm
