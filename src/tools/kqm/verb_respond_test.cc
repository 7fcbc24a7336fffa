// kqm respond in-process: the reply's descriptor (CorrelId, MsgType, Format) as a requester sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "cli.h"
#include "kqm/testing/mqi_fixture.h"

namespace kqm::cli {
namespace {

// Runs the respond verb through the tool's own verb table, inside the test process, and reads the
// reply back through the MQI. Two messages are queued, and the count option ends the responder
// after the first. FindVerb dereferences its search result unconditionally, so the name must be in
// Verbs().
const Verb& FindVerb(std::string_view name) {
  return *std::find_if(Verbs().begin(), Verbs().end(), [&](const Verb& v) { return v.name == name; });
}

class RespondTest : public MqiTest {};

TEST_F(RespondTest, ReplyCarriesTheRequestMsgIdAsCorrelId) {
  MQMD request = {MQMD_DEFAULT};
  request.MsgType = MQMT_REQUEST;
  std::memcpy(request.Format, MQFMT_STRING, sizeof request.Format);
  SetField(request.ReplyToQ, "KORVANE.OUT");
  ASSERT_EQ(Put1("KORVANE.IN", "ping", &request), kOk);
  // Has no ReplyToQ, so it would be answered to APP.OTHER; with a count of 1 it has to stay
  // queued.
  MQMD second = {MQMD_DEFAULT};
  ASSERT_EQ(Put1("KORVANE.IN", "to OUT", &second), kOk);

  Args args;
  args.positional = {"QMT", "KORVANE.IN", "APP.OTHER"};
  args.options.emplace("count", "1");
  EXPECT_EQ(FindVerb("respond").run(FindVerb("respond"), args), kExitOk);
  EXPECT_EQ(Depth("KORVANE.IN"), 1);  // --count 1 answered one

  MQHOBJ out = Open("KORVANE.OUT", MQOO_INPUT_AS_Q_DEF);
  MQMD reply = {MQMD_DEFAULT};
  std::string data;
  ASSERT_EQ(Get(out, &data, &reply), kOk);
  EXPECT_EQ(data, "ping");
  EXPECT_EQ(reply.MsgType, MQMT_REPLY);
  // The field has no terminating null, so its length is given and the padding blanks are compared
  // too.
  EXPECT_EQ(std::string(reply.Format, 8), "MQSTR   ");
  EXPECT_EQ(std::memcmp(reply.CorrelId, request.MsgId, sizeof reply.CorrelId), 0);
  EXPECT_NE(std::memcmp(reply.MsgId, request.MsgId, sizeof reply.MsgId), 0);
  Close(&out);
}

}  // namespace
}  // namespace kqm::cli
