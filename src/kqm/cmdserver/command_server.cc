// The command server hook of MQPUT and MQCMIT: answers a request and delivers its responses
// (tested by command_server_test.cc).
#include "kqm/cmdserver/command_server.h"

#include <cmqcfc.h>

#include <cstring>
#include <exception>

#include "kqm/cmdserver/answer.h"
#include "kqm/cmdserver/pcf_response.h"
#include "kqm/mqsc/catalogue.h"
#include "kqm/store/store.h"

namespace kqm {
namespace {

/// A fixed-length MQ name field without its trailing blanks (and anything after a null).
std::string FieldText(const char* field, size_t size) {
  std::string text(field, strnlen(field, size));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

bool ServeCommandRequest(Store* store, const MQMD& request_md, std::string_view request) {
  std::vector<std::string> responses;
  try {
    responses = AnswerCommandRequest(store, request_md, request);
  } catch (const std::exception& e) {  // memory ran out: say so rather than let it escape into MQPUT
    responses = EncodeResponses({mqsc::Failure(mqsc::Text(mqsc::Msg::kStoreFailed, {e.what()}))}, MQCMD_ESCAPE);
  }
  std::string reply_queue = FieldText(request_md.ReplyToQ, sizeof request_md.ReplyToQ);
  if (reply_queue.empty()) return true;  // nobody to answer: the request is done all the same
  for (const std::string& response : responses) {
    MQMD md = {MQMD_DEFAULT};
    md.MsgType = MQMT_REPLY;
    std::memcpy(md.Format, MQFMT_ADMIN, sizeof md.Format);
    std::memcpy(md.CorrelId, request_md.MsgId, sizeof md.CorrelId);
    md.Persistence = request_md.Persistence == MQPER_PERSISTENT ? MQPER_PERSISTENT : MQPER_NOT_PERSISTENT;
    // An undeliverable response (reply queue gone, full) is dropped: the requester sees no answer.
    if (!store->PutMessage(reply_queue, &md, response).ok()) break;
  }
  return true;
}

}  // namespace kqm
