// Distribution lists: MQOPEN with MQOR records, MQPUT and MQPUT1 with MQPMR and MQRR records.
#include <cmqc.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kqm/admin/admin.h"
#include "kqm/testing/mqi_fixture.h"

namespace kqm {
namespace {

// Runs distribution lists through the public MQI calls against a queue manager with two local
// queues and a remote one. The OpenList helper builds the MQOD and its records for a list of
// names, and the tests then check three places where results appear: the call's codes, the counts
// and response records in the caller's structures, and the messages on the queues. Bad arguments
// are covered by a table of opens, followed by puts and a close that must be refused.
class DistributionListTest : public MqiTest {
 protected:
  // FAR leads to the transmission queue QM2, so a list that names it has one remote destination,
  // and its messages can be counted on QM2.
  void SetUp() override {
    MqiTest::SetUp();
    std::vector<admin::MqscResult> results;
    ASSERT_TRUE(admin::RunMqsc("QMT",
                               "DEFINE QLOCAL(L1)\nDEFINE QLOCAL(L2)\n"
                               "DEFINE QLOCAL(QM2) USAGE(XMITQ)\n"
                               "DEFINE QREMOTE(FAR) RNAME(R) RQMNAME(QM2) XMITQ(QM2)\n",
                               &results)
                    .ok());
  }

  // Opens a list of `names` for output through ObjectRecPtr (or ObjectRecOffset).
  Codes OpenList(const std::vector<std::string>& names, MQHOBJ* h, std::vector<MQRR>* rr,
                 MQOD* od_out = nullptr, bool by_offset = false) {
    std::vector<MQOR> ors(names.size(), MQOR{MQOR_DEFAULT});
    // The queue manager name keeps its default; only the object name is set.
    for (size_t i = 0; i < names.size(); i++) SetField(ors[i].ObjectName, names[i]);
    rr->assign(names.size(), MQRR{MQRR_DEFAULT});
    // ObjectRecOffset counts from the start of the MQOD, so the records must sit in the same
    // object as the descriptor. With by_offset the list can have at most eight names.
    struct {
      MQOD od;
      MQOR records[8];
    } block = {{MQOD_DEFAULT}, {}};
    MQOD& od = block.od;
    od.Version = MQOD_VERSION_2;
    od.RecsPresent = static_cast<MQLONG>(names.size());
    if (by_offset) {
      memcpy(block.records, ors.data(), ors.size() * sizeof(MQOR));
      od.ObjectRecOffset = offsetof(decltype(block), records);
    } else {
      od.ObjectRecPtr = ors.data();
    }
    // The response array belongs to the test, which reads it after the helper returns.
    od.ResponseRecPtr = rr->data();
    Codes c;
    MQOPEN(hconn_, &od, MQOO_OUTPUT, h, &c.cc, &c.rc);
    // Copied for its counts: the record pointer or offset inside it refers to locals of this
    // function.
    if (od_out) *od_out = od;
    return c;
  }
};

TEST_F(DistributionListTest, OpenPutAndClose) {
  MQHOBJ list = MQHO_UNUSABLE_HOBJ;
  std::vector<MQRR> rr;
  MQOD od;
  ASSERT_EQ(OpenList({"L1", "L2", "FAR"}, &list, &rr, &od), kOk);
  EXPECT_EQ(od.KnownDestCount, 2);
  EXPECT_EQ(od.UnknownDestCount, 1);
  EXPECT_EQ(od.InvalidDestCount, 0);

  MQMD md = {MQMD_DEFAULT};
  memcpy(md.Format, MQFMT_STRING, 8);
  MQPMO pmo = {MQPMO_DEFAULT};
  pmo.Version = MQPMO_VERSION_2;
  pmo.RecsPresent = 3;
  // The order of the flags here has no effect on the layout: MsgId comes first in the record
  // whenever it is present.
  pmo.PutMsgRecFields = MQPMRF_CORREL_ID | MQPMRF_MSG_ID;
  // Records with only the two fields named: MsgId then CorrelId, 48 bytes each.
  MQBYTE records[3][48] = {};
  // Skips the 24-byte MsgId of record 1, so the text becomes the CorrelId for L2 alone.
  memcpy(records[1] + 24, "CORRELATION-FOR-L2......", 24);
  std::vector<MQRR> put_rr(3, MQRR{MQRR_DEFAULT});
  pmo.PutMsgRecPtr = records;
  pmo.ResponseRecPtr = put_rr.data();
  Codes c;
  MQPUT(hconn_, list, &md, &pmo, 4, const_cast<char*>("list"), &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_EQ(pmo.KnownDestCount, 2);
  EXPECT_EQ(pmo.UnknownDestCount, 1);
  EXPECT_EQ(std::vector<MQBYTE>(md.MsgId, md.MsgId + 24), std::vector<MQBYTE>(24, 0))
      << "the descriptor keeps the caller's MsgId";
  // All the records began as zeros, so a difference shows that the puts wrote identifiers back.
  EXPECT_NE(memcmp(records[0], records[1], 24), 0) << "each queue's MsgId comes back";
  EXPECT_EQ(Depth("L1"), 1);
  EXPECT_EQ(Depth("L2"), 1);
  // The message for FAR waits here, on its transmission queue.
  EXPECT_EQ(Depth("QM2"), 1);

  MQHOBJ in = Open("L2", MQOO_INPUT_SHARED);
  MQMD got = {MQMD_DEFAULT};
  std::string data;
  ASSERT_EQ(Get(in, &data, &got), kOk);
  EXPECT_EQ(data, "list");
  EXPECT_EQ(memcmp(got.CorrelId, "CORRELATION-FOR-L2......", 24), 0);
  // The identifier returned in the record is the one the message on L2 really carries.
  EXPECT_EQ(memcmp(got.MsgId, records[1], 24), 0);

  // A list handle is for output only, and closes all its queues.
  EXPECT_EQ(Get(list, &data), Failed(MQRC_NOT_OPEN_FOR_INPUT));
  Close(&list);
  EXPECT_EQ(list, MQHO_UNUSABLE_HOBJ);
}

TEST_F(DistributionListTest, MixedOutcomesGiveMultipleReasons) {
  MQHOBJ list = MQHO_UNUSABLE_HOBJ;
  std::vector<MQRR> rr;
  MQOD od;
  // Passes the records by offset, where the first test used the pointer.
  ASSERT_EQ(OpenList({"L1", "NO.SUCH.Q", "L2"}, &list, &rr, &od, true),
            Warning(MQRC_MULTIPLE_REASONS));
  EXPECT_EQ(rr[0].Reason, MQRC_NONE);
  EXPECT_EQ(rr[1].CompCode, MQCC_FAILED);
  EXPECT_EQ(rr[1].Reason, MQRC_UNKNOWN_OBJECT_NAME);
  EXPECT_EQ(od.InvalidDestCount, 1);
  EXPECT_EQ(od.KnownDestCount, 2);

  std::vector<admin::MqscResult> results;
  // L2 is inhibited after the list was opened, so the put has to notice a change made behind an
  // open handle.
  ASSERT_TRUE(admin::RunMqsc("QMT", "ALTER QLOCAL(L2) PUT(DISABLED)\n", &results).ok());
  MQMD md = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  pmo.Version = MQPMO_VERSION_2;
  pmo.RecsPresent = 3;
  std::vector<MQRR> put_rr(3, MQRR{MQRR_DEFAULT});
  // PutMsgRecFields stays zero, so no put-message records are needed although RecsPresent is 3;
  // response records work by themselves.
  pmo.ResponseRecPtr = put_rr.data();
  Codes c;
  MQPUT(hconn_, list, &md, &pmo, 1, const_cast<char*>("x"), &c.cc, &c.rc);
  EXPECT_EQ(c, Warning(MQRC_MULTIPLE_REASONS));
  EXPECT_EQ(put_rr[0].Reason, MQRC_NONE);
  // This failure dates from the open; the put reports it again in the same position.
  EXPECT_EQ(put_rr[1].Reason, MQRC_UNKNOWN_OBJECT_NAME);
  EXPECT_EQ(put_rr[2].Reason, MQRC_PUT_INHIBITED);
  EXPECT_EQ(pmo.KnownDestCount, 1);
  // NO.SUCH.Q never opened and L2 refused the put: 2 invalid, which with L1 makes 3.
  EXPECT_EQ(pmo.InvalidDestCount, 2);
  EXPECT_EQ(Depth("L1"), 1);

  // Every queue failing the same way: that reason, and the records are left alone.
  std::vector<MQRR> none;
  MQHOBJ nothing = MQHO_UNUSABLE_HOBJ;
  EXPECT_EQ(OpenList({"NO.1", "NO.2"}, &nothing, &none), Failed(MQRC_UNKNOWN_OBJECT_NAME));
  // MQCC_OK is just the initial value from MQRR_DEFAULT, which shows that nothing was written.
  EXPECT_EQ(none[0].CompCode, MQCC_OK);
  EXPECT_EQ(nothing, MQHO_UNUSABLE_HOBJ);
}

TEST_F(DistributionListTest, Put1ToAList) {
  MQOR ors[2] = {{MQOR_DEFAULT}, {MQOR_DEFAULT}};
  SetField(ors[0].ObjectName, "L1");
  SetField(ors[1].ObjectName, "NO.SUCH.Q");
  MQRR rr[2] = {{MQRR_DEFAULT}, {MQRR_DEFAULT}};
  MQOD od = {MQOD_DEFAULT};
  od.Version = MQOD_VERSION_2;
  od.RecsPresent = 2;
  od.ObjectRecPtr = ors;
  od.ResponseRecPtr = rr;
  MQMD md = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  // The MQPMO is version 1, so the response records can come only from the MQOD, while the counts
  // are still expected in the MQPMO.
  Codes c;
  MQPUT1(hconn_, &od, &md, &pmo, 1, const_cast<char*>("y"), &c.cc, &c.rc);
  EXPECT_EQ(c, Warning(MQRC_MULTIPLE_REASONS));
  EXPECT_EQ(rr[0].Reason, MQRC_NONE);
  EXPECT_EQ(rr[1].Reason, MQRC_UNKNOWN_OBJECT_NAME);
  EXPECT_EQ(pmo.KnownDestCount, 1);
  EXPECT_EQ(Depth("L1"), 1);
}

TEST_F(DistributionListTest, BadListArguments) {
  MQOR ors[1] = {{MQOR_DEFAULT}};
  SetField(ors[0].ObjectName, "L1");
  MQRR rr[1] = {{MQRR_DEFAULT}};
  // Each row breaks one rule and names the reason expected. `ptr` and `offset` choose how the
  // object records are given; `both_responses` adds an offset to the response pointer that is
  // always set.
  struct Case {
    const char* what;
    MQLONG recs, type, options;
    bool ptr, offset, both_responses;
    Codes want;
  } cases[] = {
      {"negative count", -1, MQOT_Q, MQOO_OUTPUT, true, false, false,
       Failed(MQRC_RECS_PRESENT_ERROR)},
      {"not a queue", 1, MQOT_Q_MGR, MQOO_OUTPUT, true, false, false,
       Failed(MQRC_RECS_PRESENT_ERROR)},
      {"no records", 1, MQOT_Q, MQOO_OUTPUT, false, false, false,
       Failed(MQRC_OBJECT_RECORDS_ERROR)},
      {"pointer and offset", 1, MQOT_Q, MQOO_OUTPUT, true, true, false,
       Failed(MQRC_OBJECT_RECORDS_ERROR)},
      {"two response arrays", 1, MQOT_Q, MQOO_OUTPUT, true, false, true,
       Failed(MQRC_RESPONSE_RECORDS_ERROR)},
      {"input", 1, MQOT_Q, MQOO_OUTPUT | MQOO_INPUT_SHARED, true, false, false,
       Failed(MQRC_OPTION_NOT_VALID_FOR_TYPE)},
      {"inquire only", 1, MQOT_Q, MQOO_INQUIRE, true, false, false,
       Failed(MQRC_OPTION_NOT_VALID_FOR_TYPE)},
  };
  for (const Case& c : cases) {
    MQOD od = {MQOD_DEFAULT};
    od.Version = MQOD_VERSION_2;
    od.RecsPresent = c.recs;
    od.ObjectType = c.type;
    if (c.ptr) od.ObjectRecPtr = ors;
    // The value only has to be nonzero: the open is refused before anything is read at that
    // offset.
    if (c.offset) od.ObjectRecOffset = 200;
    od.ResponseRecPtr = rr;
    if (c.both_responses) od.ResponseRecOffset = 200;
    MQHOBJ h = MQHO_UNUSABLE_HOBJ;
    Codes got;
    MQOPEN(hconn_, &od, c.options, &h, &got.cc, &got.rc);
    EXPECT_EQ(got, c.want) << c.what;
  }
  // A version-1 MQOD has no records: RecsPresent is not looked at.
  MQOD od = {MQOD_DEFAULT};
  SetField(od.ObjectName, "L1");
  // Were this count honoured, the open would fail for want of object records.
  od.RecsPresent = 5;
  MQHOBJ h = MQHO_UNUSABLE_HOBJ;
  Codes got;
  MQOPEN(hconn_, &od, MQOO_OUTPUT, &h, &got.cc, &got.rc);
  EXPECT_EQ(got, kOk);

  MQHOBJ list = MQHO_UNUSABLE_HOBJ;
  std::vector<MQRR> lrr;
  ASSERT_EQ(OpenList({"L1", "L2"}, &list, &lrr), kOk);
  MQMD md = {MQMD_DEFAULT};
  MQPMO pmo = {MQPMO_DEFAULT};
  pmo.Version = MQPMO_VERSION_2;
  // The three puts share one MQPMO and get one check further each time: first the record count,
  // then the field flags, then the missing records.
  pmo.RecsPresent = 1;
  MQPUT(hconn_, list, &md, &pmo, 1, const_cast<char*>("z"), &got.cc, &got.rc);
  EXPECT_EQ(got, Failed(MQRC_RECS_PRESENT_ERROR)) << "records for some of the queues";
  pmo.RecsPresent = 2;
  // A bit outside the five record fields that PutList accepts.
  pmo.PutMsgRecFields = 64;
  MQPUT(hconn_, list, &md, &pmo, 1, const_cast<char*>("z"), &got.cc, &got.rc);
  EXPECT_EQ(got, Failed(MQRC_PMO_RECORD_FLAGS_ERROR));
  pmo.PutMsgRecFields = MQPMRF_FEEDBACK;
  MQPUT(hconn_, list, &md, &pmo, 1, const_cast<char*>("z"), &got.cc, &got.rc);
  EXPECT_EQ(got, Failed(MQRC_PUT_MSG_RECORDS_ERROR)) << "fields named but no records";
  // The option is refused before any queue is closed, so the list handle stays open.
  Close(&list, MQCO_DELETE, &got);
  EXPECT_EQ(got, Failed(MQRC_OPTION_NOT_VALID_FOR_TYPE));
  // None of the refused puts reached even the first queue.
  EXPECT_EQ(Depth("L1"), 0);
}

}  // namespace
}  // namespace kqm
