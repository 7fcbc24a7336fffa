// Encoding of command-server responses: each response is one PCF message, an MQCFH (Type
// MQCFT_RESPONSE, MsgSeqNumber from 1, Control MQCFC_LAST on the last) with one MQCFST
// MQCACF_ESCAPE_TEXT holding the response's lines, each ended by a line feed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kqm/mqsc/response.h"

namespace kqm {

/// One message per response, in order; `command` is copied into each MQCFH Command.
std::vector<std::string> EncodeResponses(const std::vector<mqsc::Response>& responses, int32_t command);

/// The fields of one response message that a requester reads.
struct PcfResponse {
  int32_t type = 0;
  int32_t command = 0;
  int32_t sequence = 0;
  int32_t control = 0;
  int32_t comp_code = 0;
  int32_t reason = 0;
  int32_t parameter_count = 0;
  std::string text;  ///< the MQCACF_ESCAPE_TEXT strings, concatenated
};

/// Reads a response message (as a requester would); false when it is not a well-formed PCF message.
bool DecodeResponse(std::string_view message, PcfResponse* response);

}  // namespace kqm
