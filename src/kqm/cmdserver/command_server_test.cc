// Round trips through the MQI: a PCF request put to SYSTEM.ADMIN.COMMAND.QUEUE, its responses got
// from a dynamic reply queue, as the harness's MqscCommand does it.
#include "kqm/cmdserver/command_server.h"

#include <gtest/gtest.h>

#include <cmqcfc.h>

#include "kqm/cmdserver/pcf_request.h"
#include "kqm/cmdserver/pcf_response.h"
#include "kqm/testing/mqi_fixture.h"

namespace kqm {
namespace {

class CommandServerTest : public MqiTest {
 protected:
  // Opening the model queue creates the dynamic reply queue, and MQOPEN writes the generated name
  // back to ObjectName, from where it is kept for ReplyToQ. The base SetUp goes first, as MQOPEN
  // needs hconn_.
  void SetUp() override {
    MqiTest::SetUp();
    MQOD od = {MQOD_DEFAULT};
    SetField(od.ObjectName, "SYSTEM.MQSC.REPLY.QUEUE");
    SetField(od.DynamicQName, "KORVANE.MQSC.REPLY.QUEUE.*");
    Codes c;
    MQOPEN(hconn_, &od, MQOO_INPUT_EXCLUSIVE, &reply_, &c.cc, &c.rc);
    ASSERT_EQ(c, kOk);
    // Takes the whole field with its blanks, the form that ReplyToQ wants, so Request can copy it
    // back byte for byte.
    reply_name_.assign(od.ObjectName, sizeof od.ObjectName);
    command_ = Open("SYSTEM.ADMIN.COMMAND.QUEUE", MQOO_OUTPUT);
  }

  /// Puts `request` as the harness does and returns the request's descriptor.
  MQMD Request(const std::string& request, MQLONG pmo_options = MQPMO_NO_SYNCPOINT) {
    MQMD md = {MQMD_DEFAULT};
    md.MsgType = MQMT_REQUEST;
    // Expiry counts tenths of a second: 600 is one minute.
    md.Expiry = 600;
    std::memcpy(md.Format, MQFMT_ADMIN, sizeof md.Format);
    std::memcpy(md.ReplyToQ, reply_name_.data(), sizeof md.ReplyToQ);
    EXPECT_EQ(Put(command_, request, &md, pmo_options), kOk);
    // The put fills in MsgId, which Responses needs to find the answers; a descriptor from before
    // the put would not do.
    return md;
  }

  /// Gets responses to request `md` until the one marked last (or none comes).
  std::vector<PcfResponse> Responses(const MQMD& request_md) {
    std::vector<PcfResponse> out;
    while (true) {
      MQMD md = {MQMD_DEFAULT};
      std::memcpy(md.CorrelId, request_md.MsgId, sizeof md.CorrelId);
      MQGMO gmo = {MQGMO_DEFAULT};
      // MatchOptions belongs to version 2 of the MQGMO; with version 1 it would be ignored.
      gmo.Version = MQGMO_VERSION_2;
      gmo.MatchOptions = MQMO_MATCH_CORREL_ID;
      std::string data;
      Codes c = Get(reply_, &data, &md, MQGMO_NO_SYNCPOINT | MQGMO_CONVERT, 0, 65536, &gmo);
      // Any failure ends the loop, an empty queue included, so a test that expects no answer sees
      // an empty vector.
      if (c != kOk) break;
      EXPECT_EQ(md.MsgType, MQMT_REPLY);
      EXPECT_EQ(std::string(md.Format, 8), "MQADMIN ");
      PcfResponse response;
      EXPECT_TRUE(DecodeResponse(data, &response));
      out.push_back(response);
      if (response.control == MQCFC_LAST) break;
    }
    return out;
  }

  MQHOBJ reply_ = MQHO_UNUSABLE_HOBJ;
  MQHOBJ command_ = MQHO_UNUSABLE_HOBJ;
  std::string reply_name_;
};

// No commit lies between the put and the gets: the responses are on the reply queue by the time
// MQPUT returns. The command queue ends at depth 0 because a served request is not kept there.
TEST_F(CommandServerTest, EscapeRequestAnsweredWithinThePut) {
  std::vector<PcfResponse> r = Responses(Request(EncodeEscapeRequest("DEFINE QLOCAL(APP.Q) MAXDEPTH(3)")));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].comp_code, MQCC_OK);
  EXPECT_EQ(r[0].text, "KQM8006I: Queue created.\n");

  r = Responses(Request(EncodeEscapeRequest("DISPLAY QLOCAL(*) MAXDEPTH")));
  ASSERT_EQ(r.size(), 7u);  // APP.Q, five standard local queues and the dynamic reply queue
  for (size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].sequence, static_cast<int32_t>(i + 1));
    EXPECT_EQ(r[i].control, i + 1 == r.size() ? MQCFC_LAST : MQCFC_NOT_LAST);
  }
  EXPECT_EQ(r[0].text, "KQM8010I: Queue details.\n   QUEUE(APP.Q)\n   TYPE(QLOCAL)\n   MAXDEPTH(3)\n");
  EXPECT_EQ(Depth("SYSTEM.ADMIN.COMMAND.QUEUE"), 0);
}

TEST_F(CommandServerTest, FailedAndMalformedRequests) {
  std::vector<PcfResponse> r = Responses(Request(EncodeEscapeRequest("DELETE QLOCAL(NONE.SUCH)")));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].comp_code, MQCC_FAILED);
  EXPECT_EQ(r[0].reason, MQRCCF_COMMAND_FAILED);
  EXPECT_EQ(r[0].text, "KQM8100E: Queue 'NONE.SUCH' not found.\n");

  std::string bad = EncodeEscapeRequest("PING QMGR");
  int32_t escape_type = 2;
  // Offset 48 is the Value of the first parameter: 36 bytes of MQCFH, then 12 bytes of Type,
  // StrucLength and Parameter. It held 1, MQET_MQSC.
  std::memcpy(bad.data() + 48, &escape_type, sizeof escape_type);
  r = Responses(Request(bad));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].comp_code, MQCC_FAILED);
  EXPECT_EQ(r[0].reason, MQRCCF_ESCAPE_TYPE_ERROR);
  EXPECT_EQ(r[0].control, MQCFC_LAST);
}

TEST_F(CommandServerTest, RequestUnderSyncpointRunsAtCommit) {
  // The same md serves both reads: its MsgId is set by the put, while the request itself runs at
  // MQCMIT.
  MQMD md = Request(EncodeEscapeRequest("PING QMGR"), MQPMO_SYNCPOINT);
  EXPECT_TRUE(Responses(md).empty());
  Codes c;
  MQCMIT(hconn_, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  std::vector<PcfResponse> r = Responses(md);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text, "KQM8001I: Queue manager is available.\n");
}

TEST_F(CommandServerTest, DisabledServerLeavesRequestsQueued) {
  // This request is still answered, since the server was enabled when it was put; the next one
  // stays on the queue.
  std::vector<PcfResponse> r = Responses(Request(EncodeEscapeRequest("ALTER QMGR CMDSERV(DISABLED)")));
  ASSERT_EQ(r.size(), 1u);
  MQMD queued = Request(EncodeEscapeRequest("PING QMGR"));
  EXPECT_TRUE(Responses(queued).empty());
  EXPECT_EQ(Depth("SYSTEM.ADMIN.COMMAND.QUEUE"), 1);

  // Served later, as kqm cmdserver does: get the request and hand it to the command server.
  MQHOBJ input = Open("SYSTEM.ADMIN.COMMAND.QUEUE", MQOO_INPUT_AS_Q_DEF);
  MQMD md = {MQMD_DEFAULT};
  std::string data;
  ASSERT_EQ(Get(input, &data, &md, MQGMO_NO_SYNCPOINT), kOk);
  // ServeCommandRequest does not look at CMDSERV, so it answers although the server is still
  // disabled. The request got above carries the MsgId of the put, which is how Responses(queued)
  // finds the reply.
  std::unique_ptr<Store> store;
  ASSERT_TRUE(Store::Open("QMT", &store).ok());
  EXPECT_TRUE(ServeCommandRequest(store.get(), md, data));
  r = Responses(queued);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text, "KQM8001I: Queue manager is available.\n");
  Close(&input);
}

}  // namespace
}  // namespace kqm
