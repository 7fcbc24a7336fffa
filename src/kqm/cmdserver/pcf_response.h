// Encoding of command-server responses: each response is one PCF message, an MQCFH (Type
// MQCFT_RESPONSE, MsgSeqNumber from 1, Control MQCFC_LAST on the last) with one MQCFST
// MQCACF_ESCAPE_TEXT holding the response's lines, each ended by a line feed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kqm/mqsc/response.h"

namespace kqm {

/// One message per response, in order; `command` is copied into each MQCFH Command.
std::vector<std::string> EncodeResponses(const std::vector<mqsc::Response>& responses, int32_t command);

}  // namespace kqm
