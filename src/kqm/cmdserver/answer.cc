// Answering one command-server request (tested by command_server_test.cc).
#include "kqm/cmdserver/answer.h"

#include <cmqcfc.h>

#include <cstring>

#include "kqm/admin/reason_name.h"
#include "kqm/cmdserver/pcf_request.h"
#include "kqm/cmdserver/pcf_response.h"
#include "kqm/mqsc/catalogue.h"
#include "kqm/mqsc/executor.h"
#include "kqm/mqsc/script.h"

namespace kqm {
namespace {

// Wraps a refusal in a single failed response. The name in its text comes from DescribeReason, so
// a reason without a row in that table would read MQRC_UNKNOWN.
std::vector<mqsc::Response> Refuse(int32_t reason, const std::string& why) {
  return {mqsc::Response{MQCC_FAILED, reason, {mqsc::Text(mqsc::Msg::kBadRequest, {DescribeReason(reason), why})}}};
}

// Counts the commands before running any, so a request with two PING QMGR lines is refused whole
// rather than half done.
std::vector<mqsc::Response> Run(Store* store, const std::string& text) {
  std::vector<mqsc::ScriptCommand> commands = mqsc::SplitScript(text);
  if (commands.empty()) return {mqsc::Failure(mqsc::Text(mqsc::Msg::kEmptyCommand))};
  if (commands.size() > 1) {
    return {mqsc::Failure(mqsc::Text(mqsc::Msg::kOneCommandOnly, {std::to_string(commands.size())}))};
  }
  return mqsc::ExecuteText(store, commands.front().text);
}

}  // namespace

std::vector<std::string> AnswerCommandRequest(Store* store, const MQMD& md, std::string_view request) {
  // Format is 8 blank-padded characters without a closing null, so it is compared and copied by
  // size.
  if (std::memcmp(md.Format, MQFMT_ADMIN, sizeof md.Format) != 0) {
    std::string format(md.Format, sizeof md.Format);
    return EncodeResponses(Refuse(MQRCCF_MD_FORMAT_ERROR, "MQMD Format is '" + format + "', not 'MQADMIN '"),
                           MQCMD_ESCAPE);
  }
  std::string text;
  int32_t command = MQCMD_ESCAPE;
  PcfFault fault;
  if (!DecodeEscapeRequest(request, &text, &command, &fault)) {
    // Once the header was long enough to read, command holds the requester's own Command value,
    // which the refusal echoes.
    return EncodeResponses(Refuse(fault.reason, fault.why), command);
  }
  return EncodeResponses(Run(store, text), command);
}

}  // namespace kqm
