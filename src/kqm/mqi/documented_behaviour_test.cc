// What the MQI reference says MQPUT, MQGET and MQOPEN fill in and accept, for behaviours that
// applications written for a real queue manager rely on.
#include <cmqc.h>
#include <gtest/gtest.h>

#include <cstring>

#include "kqm/admin/admin.h"
#include "kqm/testing/mqi_fixture.h"

namespace kqm {
namespace {

class DocumentedBehaviourTest : public MqiTest {
 protected:
  void SetUp() override {
    MqiTest::SetUp();
    out_ = Open("KORVANE.IN", MQOO_OUTPUT);
    in_ = Open("KORVANE.IN", MQOO_INPUT_SHARED | MQOO_BROWSE);
  }
  MQHOBJ out_ = MQHO_UNUSABLE_HOBJ, in_ = MQHO_UNUSABLE_HOBJ;
};

bool AllBlank(const char* field, size_t size) {
  for (size_t i = 0; i < size; i++) {
    if (field[i] != ' ') return false;
  }
  return true;
}

// Name fields come back blank-padded even when the putter NUL-filled them (strncpy style), and a
// blank ReplyToQMgr becomes this queue manager's name.
TEST_F(DocumentedBehaviourTest, NameFieldsAreBlankPadded) {
  MQMD md = {MQMD_DEFAULT};
  memset(md.ReplyToQ, 0, sizeof md.ReplyToQ);
  strncpy(md.ReplyToQ, "REPLY.Q", sizeof md.ReplyToQ);
  memset(md.Format, 0, sizeof md.Format);
  memcpy(md.Format, "MQSTR", 5);
  ASSERT_EQ(Put(out_, "x", &md), kOk);
  EXPECT_EQ(NameOfForTest(md.ReplyToQMgr), "QMT") << "MQPUT returns the filled ReplyToQMgr";
  MQMD got = {MQMD_DEFAULT};
  std::string data;
  ASSERT_EQ(Get(in_, &data, &got), kOk);
  EXPECT_EQ(memcmp(got.ReplyToQ, "REPLY.Q ", 8), 0);
  EXPECT_TRUE(AllBlank(got.ReplyToQ + 7, sizeof got.ReplyToQ - 7));
  EXPECT_EQ(memcmp(got.ReplyToQMgr, "QMT", 3), 0);
  EXPECT_TRUE(AllBlank(got.ReplyToQMgr + 3, sizeof got.ReplyToQMgr - 3));
  EXPECT_EQ(memcmp(got.Format, MQFMT_STRING, 8), 0);
  EXPECT_TRUE(AllBlank(got.ApplOriginData, sizeof got.ApplOriginData));
}

// A blank ReplyToQMgr with a ReplyToQ that is a remote definition becomes that definition's
// remote queue manager; with no ReplyToQ at all it is still this queue manager.
TEST_F(DocumentedBehaviourTest, ReplyToQMgrFromARemoteDefinition) {
  std::vector<admin::MqscResult> results;
  ASSERT_TRUE(admin::RunMqsc("QMT",
                      "DEFINE QLOCAL(QM2) USAGE(XMITQ)\n"
                      "DEFINE QREMOTE(BACK.THERE) RNAME(R) RQMNAME(QM2) XMITQ(QM2)\n",
                      &results)
                  .ok());
  MQMD md = {MQMD_DEFAULT};
  SetField(md.ReplyToQ, "BACK.THERE");
  ASSERT_EQ(Put(out_, "x", &md), kOk);
  EXPECT_EQ(NameOfForTest(md.ReplyToQMgr), "QM2");
  MQMD plain = {MQMD_DEFAULT};
  ASSERT_EQ(Put(out_, "y", &plain), kOk);
  EXPECT_EQ(NameOfForTest(plain.ReplyToQMgr), "QMT");
}

// MQGMO version 3 and later report the length of the data returned in the buffer.
TEST_F(DocumentedBehaviourTest, ReturnedLength) {
  ASSERT_EQ(Put(out_, "0123456789"), kOk);
  ASSERT_EQ(Put(out_, "abc"), kOk);
  struct Case {
    MQLONG options, buffer_length;
    Codes codes;
    MQLONG returned, data_length;
  } cases[] = {
      {MQGMO_BROWSE_FIRST, 4, Warning(MQRC_TRUNCATED_MSG_FAILED), 4, 10},
      {MQGMO_ACCEPT_TRUNCATED_MSG, 4, Warning(MQRC_TRUNCATED_MSG_ACCEPTED), 4, 10},
      {MQGMO_NONE, 64, kOk, 3, 3},
  };
  for (const Case& k : cases) {
    MQMD md = {MQMD_DEFAULT};
    MQGMO gmo = {MQGMO_DEFAULT};
    gmo.Version = MQGMO_VERSION_3;
    gmo.Options = k.options;
    char buffer[64];
    MQLONG length = -1;
    Codes c;
    MQGET(hconn_, in_, &md, &gmo, k.buffer_length, buffer, &length, &c.cc, &c.rc);
    EXPECT_EQ(c, k.codes) << k.options;
    EXPECT_EQ(gmo.ReturnedLength, k.returned) << k.options;
    EXPECT_EQ(length, k.data_length) << k.options;
  }
  // A version-2 caller's structure is not written past its end.
  ASSERT_EQ(Put(out_, "v2"), kOk);
  struct {
    MQGMO gmo;
    char guard[sizeof(MQGMO)];
  } v2;
  memset(v2.guard, 0x5a, sizeof v2.guard);
  MQGMO init = {MQGMO_DEFAULT};
  memcpy(&v2.gmo, &init, MQGMO_LENGTH_2);
  v2.gmo.Version = MQGMO_VERSION_2;
  memset(reinterpret_cast<char*>(&v2.gmo) + MQGMO_LENGTH_2, 0x5a, sizeof(MQGMO) - MQGMO_LENGTH_2);
  MQMD md = {MQMD_DEFAULT};
  char buffer[8];
  MQLONG length = 0;
  Codes c;
  MQGET(hconn_, in_, &md, &v2.gmo, sizeof buffer, buffer, &length, &c.cc, &c.rc);
  EXPECT_EQ(c, kOk);
  EXPECT_EQ(static_cast<unsigned char>(reinterpret_cast<char*>(&v2.gmo)[MQGMO_LENGTH_2]), 0x5a);
}

// Every documented option for a local queue in bindings mode is accepted; inconsistent ones and
// undefined bits give 2046.
TEST_F(DocumentedBehaviourTest, DocumentedOptionsAreAccepted) {
  struct OpenCase {
    MQLONG options;
    MQLONG reason;
  } opens[] = {
      {MQOO_OUTPUT | MQOO_BIND_ON_OPEN, MQRC_NONE},
      {MQOO_OUTPUT | MQOO_BIND_NOT_FIXED, MQRC_NONE},
      {MQOO_OUTPUT | MQOO_BIND_ON_GROUP | MQOO_RESOLVE_LOCAL_Q, MQRC_NONE},
      {MQOO_INPUT_SHARED | MQOO_READ_AHEAD, MQRC_NONE},
      {MQOO_INPUT_SHARED | MQOO_NO_READ_AHEAD, MQRC_NONE},
      {MQOO_BROWSE | MQOO_CO_OP, MQRC_NONE},
      {MQOO_OUTPUT | MQOO_BIND_ON_OPEN | MQOO_BIND_NOT_FIXED, MQRC_OPTIONS_ERROR},
      {MQOO_INPUT_SHARED | MQOO_READ_AHEAD | MQOO_NO_READ_AHEAD, MQRC_OPTIONS_ERROR},
      {MQOO_INPUT_SHARED | MQOO_CO_OP, MQRC_OPTIONS_ERROR},
      {MQOO_OUTPUT | 0x40000000, MQRC_OPTIONS_ERROR},
  };
  for (const OpenCase& k : opens) {
    Codes c;
    MQHOBJ h = Open("KORVANE.IN", k.options, &c);
    EXPECT_EQ(c.rc, k.reason) << k.options;
    if (h != MQHO_UNUSABLE_HOBJ) Close(&h);
  }
  MQLONG puts[] = {MQPMO_SYNC_RESPONSE, MQPMO_ASYNC_RESPONSE, MQPMO_RESOLVE_LOCAL_Q,
                   MQPMO_MD_FOR_OUTPUT_ONLY, MQPMO_RESPONSE_AS_Q_DEF};
  for (MQLONG o : puts) EXPECT_EQ(Put(out_, "p", nullptr, o), kOk) << o;
  MQLONG gets[] = {MQGMO_NO_PROPERTIES, MQGMO_PROPERTIES_FORCE_MQRFH2,
                   MQGMO_PROPERTIES_COMPATIBILITY, MQGMO_PROPERTIES_AS_Q_DEF};
  std::string data;
  for (MQLONG o : gets) EXPECT_EQ(Get(in_, &data, nullptr, o), kOk) << o;
  EXPECT_EQ(Get(in_, &data, nullptr, MQGMO_PROPERTIES_IN_HANDLE), Failed(MQRC_HMSG_ERROR))
      << "properties in a handle need one";
  EXPECT_EQ(Get(in_, &data, nullptr, MQGMO_NO_PROPERTIES | MQGMO_PROPERTIES_FORCE_MQRFH2),
            Failed(MQRC_OPTIONS_ERROR));
}

}  // namespace
}  // namespace kqm
