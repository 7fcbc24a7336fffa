// The answer to one MQSC command: one or more responses, each a completion code, a reason and text
// lines. A DISPLAY answers one response per object found; everything else answers one. Each
// response's first line is a catalogue line (catalogue.h), attribute lines are "   NAME(VALUE)".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kqm::mqsc {

struct Response {
  int32_t comp_code = 0;  ///< MQCC_OK or MQCC_FAILED
  int32_t reason = 0;     ///< 0 or MQRCCF_COMMAND_FAILED
  std::vector<std::string> lines;
};

/// A failed command: CompCode 2, Reason MQRCCF_COMMAND_FAILED, the error line.
Response Failure(std::string line);

/// True when every response completed (CompCode 0).
bool AllOk(const std::vector<Response>& responses);

}  // namespace kqm::mqsc
