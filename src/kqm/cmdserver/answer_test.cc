// Tests of the command server's answers, straight from request bytes to response messages.
#include "kqm/cmdserver/answer.h"

#include <gtest/gtest.h>

#include <cmqcfc.h>

#include <cstring>
#include <memory>

#include "kqm/cmdserver/pcf_request.h"
#include "kqm/cmdserver/pcf_response.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/store.h"
#include "kqm/testing/temp_data_root.h"

namespace kqm {
namespace {

// Gives each test a new queue manager QM1 with an open store and a descriptor that passes the
// Format check. A test that wants a refusal for the Format changes md_ itself.
class AnswerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The queue manager must exist before it can be opened. A failed ASSERT in SetUp keeps the
    // test body from running, so no test works on a null store_.
    ASSERT_TRUE(CreateQueueManager("QM1", CreateOptions()).ok());
    ASSERT_TRUE(Store::Open("QM1", &store_).ok());
    std::memcpy(md_.Format, MQFMT_ADMIN, sizeof md_.Format);
  }

  // Runs one request and decodes each message, keeping their order, so that tests can compare
  // fields instead of bytes. A decoding failure is recorded without ending the loop.
  std::vector<PcfResponse> Answer(std::string_view request) {
    std::vector<PcfResponse> out;
    for (const std::string& message : AnswerCommandRequest(store_.get(), md_, request)) {
      PcfResponse response;
      EXPECT_TRUE(DecodeResponse(message, &response));
      out.push_back(response);
    }
    return out;
  }

  // Declared before store_ and so destroyed after it: the store goes away while its data root
  // still exists.
  TempDataRoot root_;
  std::unique_ptr<Store> store_;
  MQMD md_ = {MQMD_DEFAULT};
};

TEST_F(AnswerTest, CommandsAnswerTheirResponses) {
  std::vector<PcfResponse> r = Answer(EncodeEscapeRequest("DEFINE QLOCAL(APP.Q)"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].comp_code, 0);
  EXPECT_EQ(r[0].control, MQCFC_LAST);
  EXPECT_EQ(r[0].text, "KQM8006I: Queue created.\n");

  // The test defines neither KORVANE queue; both come with the new queue manager. There is one
  // message per queue, numbered from 1, with MQCFC_LAST on the final one alone.
  r = Answer(EncodeEscapeRequest("DISPLAY QUEUE(KORVANE.*)"));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].control, MQCFC_NOT_LAST);
  EXPECT_EQ(r[0].sequence, 1);
  EXPECT_EQ(r[0].text, "KQM8010I: Queue details.\n   QUEUE(KORVANE.IN)\n   TYPE(QLOCAL)\n");
  EXPECT_EQ(r[1].control, MQCFC_LAST);
  EXPECT_EQ(r[1].sequence, 2);
  EXPECT_EQ(r[1].text, "KQM8010I: Queue details.\n   QUEUE(KORVANE.OUT)\n   TYPE(QLOCAL)\n");

  // A comment and a continuation are fine in one request; two commands are not.
  r = Answer(EncodeEscapeRequest("* check\nDISPLAY QLOCAL(APP.Q) +\n  MAXDEPTH"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text, "KQM8010I: Queue details.\n   QUEUE(APP.Q)\n   TYPE(QLOCAL)\n   MAXDEPTH(5000)\n");
  // The count in the text is the number of commands found, and the single response shows that
  // neither was run.
  r = Answer(EncodeEscapeRequest("PING QMGR\nPING QMGR"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].comp_code, MQCC_FAILED);
  EXPECT_EQ(r[0].reason, MQRCCF_COMMAND_FAILED);
  EXPECT_EQ(r[0].text, "KQM8213E: A request holds one MQSC command, this one holds 2.\n");
}

// The cases fail at different stages: an empty script, the execution of a command, and the
// decoding of the PCF bytes. The text is compared whole, down to the closing line break.
TEST_F(AnswerTest, FailuresAnswerCompCode2) {
  struct Case {
    std::string request;
    int32_t reason;
    const char* text;
  } cases[] = {
      {EncodeEscapeRequest(""), MQRCCF_COMMAND_FAILED, "KQM8200E: Empty command.\n"},
      {EncodeEscapeRequest("* only a comment"), MQRCCF_COMMAND_FAILED, "KQM8200E: Empty command.\n"},
      {EncodeEscapeRequest("DISPLAY QLOCAL(NONE)"), MQRCCF_COMMAND_FAILED, "KQM8100E: Queue 'NONE' not found.\n"},
      {EncodeEscapeRequest("START CHANNEL(X)"), MQRCCF_COMMAND_FAILED, "KQM8201E: Unknown command 'START'.\n"},
      {"short", MQRCCF_CFH_LENGTH_ERROR,
       "KQM8300E: PCF request refused with MQRCCF_CFH_LENGTH_ERROR (3002): the message of 5 bytes is shorter "
       "than an MQCFH (36 bytes).\n"},
  };
  for (const Case& c : cases) {
    std::vector<PcfResponse> r = Answer(c.request);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].comp_code, MQCC_FAILED);
    EXPECT_EQ(r[0].reason, c.reason);
    EXPECT_EQ(r[0].control, MQCFC_LAST);
    EXPECT_EQ(r[0].text, c.text);
  }
}

TEST_F(AnswerTest, RequestWithAnotherFormatIsRefused) {
  // The bytes of the request are valid here, so the refusal can come from the descriptor alone.
  std::memcpy(md_.Format, MQFMT_STRING, sizeof md_.Format);
  std::vector<PcfResponse> r = Answer(EncodeEscapeRequest("PING QMGR"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].reason, MQRCCF_MD_FORMAT_ERROR);
  EXPECT_EQ(r[0].text,
            "KQM8300E: PCF request refused with MQRCCF_MD_FORMAT_ERROR (3023): MQMD Format is 'MQSTR   ', not "
            "'MQADMIN '.\n");
}

TEST_F(AnswerTest, CommandFieldOfABadCommandIsEchoed) {
  std::string request = EncodeEscapeRequest("PING QMGR");
  int32_t command = 99;
  // Command is the fourth 4-byte integer of the MQCFH, after Type, StrucLength and Version, hence
  // offset 12.
  std::memcpy(request.data() + 12, &command, sizeof command);
  std::vector<PcfResponse> r = Answer(request);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].reason, MQRCCF_CFH_COMMAND_ERROR);
  EXPECT_EQ(r[0].command, 99);
}

}  // namespace
}  // namespace kqm
