// Report messages through the MQI: which reports each Report option makes, their descriptors and
// data, units of work, and the dead-letter path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "kqm/reports/delivery.h"
#include "kqm/store/database.h"
#include "kqm/testing/mqi_fixture.h"

namespace kqm {
namespace {

// Gives each test a queue for application messages and a reply queue, with handles open for the
// whole test. Tests put through PutAsking and then read what arrived with Reports, so the order of
// those calls decides which reports a check sees.
class ReportsTest : public MqiTest {
 protected:
  void SetUp() override {
    MqiTest::SetUp();
    Define(QueueDef::Defaults("APP.Q", QueueType::kLocal));
    Define(QueueDef::Defaults("APP.REPLY", QueueType::kLocal));
    // One handle serves the puts, the destructive gets and the browse.
    app_ = Open("APP.Q", MQOO_OUTPUT | MQOO_INPUT_SHARED | MQOO_BROWSE);
    reply_ = Open("APP.REPLY", MQOO_INPUT_SHARED);
  }

  /// Puts `data` to APP.Q asking for `report`, replies to APP.REPLY; `md` receives the descriptor.
  Codes PutAsking(MQLONG report, const std::string& data, MQMD* md, MQLONG pmo_options = 0,
                  MQLONG expiry = MQEI_UNLIMITED) {
    *md = MQMD{MQMD_DEFAULT};
    md->Version = MQMD_VERSION_2;
    md->Report = report;
    md->Expiry = expiry;
    memcpy(md->Format, MQFMT_STRING, sizeof md->Format);
    // The literal has exactly 24 characters, so it fills the CorrelId and no terminator is copied.
    // A recognisable value lets the tests tell a passed CorrelId from a copied MsgId.
    memcpy(md->CorrelId, "ORIGINAL.CORRELID.......", sizeof md->CorrelId);
    SetField(md->ReplyToQ, "APP.REPLY");
    return Put(app_, data, md, pmo_options);
  }

  /// The reports waiting on APP.REPLY, in order.
  std::vector<std::pair<MQMD, std::string>> Reports() {
    // The gets remove what they read, so a second call returns only reports that arrived since the
    // first.
    std::vector<std::pair<MQMD, std::string>> out;
    for (;;) {
      MQMD md = {MQMD_DEFAULT};
      md.Version = MQMD_VERSION_2;
      std::string data;
      // Any failed get ends the loop, not just an empty queue, so a broken get looks like "no more
      // reports".
      if (Get(reply_, &data, &md) != kOk) return out;
      out.emplace_back(md, data);
    }
  }

  MQHOBJ app_ = MQHO_UNUSABLE_HOBJ, reply_ = MQHO_UNUSABLE_HOBJ;
};

// The array parameters are really pointers, so sizeof would give a pointer's size; the length has
// to be written out.
bool SameId(const MQBYTE24 a, const MQBYTE24 b) { return memcmp(a, b, 24) == 0; }

// Runs each option through put, browse and get, reading the reply queue after every step to pin
// down which step made the report.
TEST_F(ReportsTest, EachKindAndDataOptionOnArrivalAndDelivery) {
  // Longer than the 100 bytes of _WITH_DATA, so no data, partial data and full data give the
  // distinct lengths 0, 100 and 150.
  const std::string data(150, 'x');
  struct Case {
    const char* name;
    MQLONG report;
    std::vector<MQLONG> after_put, after_get;  // Feedback of the reports, in order
    size_t data_length;
  } cases[] = {
      {"none", MQRO_NONE, {}, {}, 0},
      {"COA", MQRO_COA, {MQFB_COA}, {}, 0},
      {"COA with data", MQRO_COA_WITH_DATA, {MQFB_COA}, {}, 100},
      {"COA with full data", MQRO_COA_WITH_FULL_DATA, {MQFB_COA}, {}, 150},
      {"COD", MQRO_COD, {}, {MQFB_COD}, 0},
      {"COD with data", MQRO_COD_WITH_DATA, {}, {MQFB_COD}, 100},
      {"COD with full data", MQRO_COD_WITH_FULL_DATA, {}, {MQFB_COD}, 150},
      {"COA and COD", MQRO_COA | MQRO_COD, {MQFB_COA}, {MQFB_COD}, 0},
      {"expiration only", MQRO_EXPIRATION, {}, {}, 0},
      {"PAN and NAN are the application's", MQRO_PAN | MQRO_NAN, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MQMD original;
    ASSERT_EQ(PutAsking(c.report, data, &original), kOk);
    auto reports = Reports();
    // Must be an ASSERT: the loop below indexes `after_put` by the number of reports.
    ASSERT_EQ(reports.size(), c.after_put.size());
    for (size_t i = 0; i < reports.size(); i++) EXPECT_EQ(reports[i].first.Feedback, c.after_put[i]);
    for (auto& [md, report_data] : reports) EXPECT_EQ(report_data.size(), c.data_length);

    MQMD browsed = {MQMD_DEFAULT};
    // Leaves the message on the queue, so a COD report seen after this would come from the browse
    // alone.
    ASSERT_EQ(Get(app_, nullptr, &browsed, MQGMO_BROWSE_FIRST), kOk);
    EXPECT_TRUE(Reports().empty()) << "a browse confirms nothing";
    MQMD got = {MQMD_DEFAULT};
    std::string got_data;
    // The get that removes the message triggers the COD report, and also leaves APP.Q empty for
    // the next case.
    ASSERT_EQ(Get(app_, &got_data, &got), kOk);
    reports = Reports();
    ASSERT_EQ(reports.size(), c.after_get.size());
    for (size_t i = 0; i < reports.size(); i++) {
      EXPECT_EQ(reports[i].first.Feedback, c.after_get[i]);
      EXPECT_EQ(reports[i].second, data.substr(0, c.data_length));
    }
  }
}

// Checks the descriptor of a plain COA report field by field, against the descriptor the put
// handed back in `original`.
TEST_F(ReportsTest, ReportDescriptorAsDocumented) {
  MQMD original;
  ASSERT_EQ(PutAsking(MQRO_COA, "text", &original), kOk);
  auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  const MQMD& r = reports[0].first;
  EXPECT_EQ(r.MsgType, MQMT_REPORT);
  EXPECT_EQ(r.Feedback, MQFB_COA);
  EXPECT_EQ(r.Report, MQRO_NONE);
  EXPECT_EQ(r.Expiry, MQEI_UNLIMITED);
  EXPECT_EQ(std::string(r.Format, 8), MQFMT_STRING);
  EXPECT_EQ(r.Persistence, MQPER_NOT_PERSISTENT);
  // `original` holds the MsgId made by the put, since PutAsking started from a zero one.
  EXPECT_FALSE(SameId(r.MsgId, original.MsgId)) << "a new MsgId by default";
  EXPECT_TRUE(SameId(r.CorrelId, original.MsgId)) << "the original MsgId becomes the CorrelId";
  EXPECT_EQ(NameOfForTest(r.ReplyToQ), "");
  EXPECT_EQ(NameOfForTest(r.ReplyToQMgr), "QMT");
  EXPECT_EQ(r.PutApplType, MQAT_QMGR);
  EXPECT_EQ(NameOfForTest(r.PutApplName), "QMT");
  EXPECT_EQ(NameOfForTest(r.UserIdentifier), NameOfForTest(original.UserIdentifier));
}

// Combines COA with the options that shape the report's own identifiers, Report field and expiry.
TEST_F(ReportsTest, IdentifierAndDiscardOptions) {
  struct Case {
    const char* name;
    MQLONG options;
    bool pass_msg_id, pass_correl_id;
    MQLONG report_field;  // the report's own Report field
    bool expiry_passed;
  } cases[] = {
      {"defaults", 0, false, false, MQRO_NONE, false},
      {"pass MsgId", MQRO_PASS_MSG_ID, true, false, MQRO_NONE, false},
      {"pass CorrelId", MQRO_PASS_CORREL_ID, false, true, MQRO_NONE, false},
      {"both", MQRO_PASS_MSG_ID | MQRO_PASS_CORREL_ID, true, true, MQRO_NONE, false},
      {"discard is not passed alone", MQRO_DISCARD_MSG, false, false, MQRO_NONE, false},
      {"pass discard and expiry", MQRO_DISCARD_MSG | MQRO_PASS_DISCARD_AND_EXPIRY, false, false,
       MQRO_DISCARD_MSG, true},
      {"pass expiry without discard", MQRO_PASS_DISCARD_AND_EXPIRY, false, false, MQRO_NONE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MQMD original;
    // An expiry of 6000 tenths of a second is ten minutes, so the message cannot expire during the
    // test.
    ASSERT_EQ(PutAsking(MQRO_COA | c.options, "m", &original, 0, 6000), kOk);
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const MQMD& r = reports[0].first;
    EXPECT_EQ(SameId(r.MsgId, original.MsgId), c.pass_msg_id);
    EXPECT_TRUE(SameId(r.CorrelId, c.pass_correl_id ? original.CorrelId : original.MsgId));
    EXPECT_EQ(r.Report, c.report_field);
    if (c.expiry_passed) {
      // Time may pass between the put and the read, so a range is checked: up to 1000 tenths, or
      // 100 seconds, may be gone.
      EXPECT_GT(r.Expiry, 5000);
      EXPECT_LE(r.Expiry, 6000);
    } else {
      EXPECT_EQ(r.Expiry, MQEI_UNLIMITED);
    }
    // Removes this case's message so that none pile up on APP.Q.
    ASSERT_EQ(Get(app_, nullptr), kOk);
  }
}

// Expiry is noticed by a get on the queue, so the test lets two messages expire and then tries to
// get one.
TEST_F(ReportsTest, ExpiredMessageSendsExpirationReportWhenDiscarded) {
  MQMD original;
  // Expiry 1 is a tenth of a second. The 120 bytes exceed the 100 that _WITH_DATA carries, so the
  // cut shows.
  ASSERT_EQ(PutAsking(MQRO_EXPIRATION_WITH_DATA, std::string(120, 'e'), &original, 0, 1), kOk);
  MQMD quiet;
  ASSERT_EQ(PutAsking(MQRO_NONE, "no report", &quiet, 0, 1), kOk);
  EXPECT_TRUE(Reports().empty());
  // A quarter of a second, well past the tenth both messages were given.
  usleep(250000);
  // The get finds nothing, yet the discards and the report it caused must still be committed.
  EXPECT_EQ(Get(app_, nullptr), Failed(MQRC_NO_MSG_AVAILABLE));
  auto reports = Reports();
  // Two messages expired but only one asked for a report.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first.Feedback, MQFB_EXPIRATION);
  EXPECT_TRUE(SameId(reports[0].first.CorrelId, original.MsgId));
  EXPECT_EQ(reports[0].second, std::string(100, 'e'));
  EXPECT_EQ(Depth("APP.Q"), 0);
}

// Follows reports through both outcomes of a unit of work, first for a put and then for a get.
TEST_F(ReportsTest, ReportsOfAUnitOfWorkAppearOnCommitOnly) {
  // COA of a put under syncpoint: none before the commit, none after a backout.
  MQMD md;
  ASSERT_EQ(PutAsking(MQRO_COA, "backed out", &md, MQPMO_SYNCPOINT), kOk);
  EXPECT_TRUE(Reports().empty());
  Codes c;
  MQBACK(hconn_, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  EXPECT_TRUE(Reports().empty());
  ASSERT_EQ(PutAsking(MQRO_COA | MQRO_COD, "committed", &md, MQPMO_SYNCPOINT), kOk);
  // The COA report already belongs to the unit of work but stays invisible until MQCMIT.
  EXPECT_TRUE(Reports().empty());
  MQCMIT(hconn_, &c.cc, &c.rc);
  ASSERT_EQ(c, kOk);
  auto reports = Reports();
  // Only the COA: the message also asks for a COD, but nobody has got it yet.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first.Feedback, MQFB_COA);

  // COD of a get under syncpoint: backed out, the message returns and no report exists.
  ASSERT_EQ(Get(app_, nullptr, nullptr, MQGMO_SYNCPOINT), kOk);
  EXPECT_TRUE(Reports().empty());
  MQBACK(hconn_, &c.cc, &c.rc);
  EXPECT_TRUE(Reports().empty());
  MQMD again = {MQMD_DEFAULT};
  ASSERT_EQ(Get(app_, nullptr, &again, MQGMO_SYNCPOINT), kOk);
  // A count of 1 shows this is the message returned by the backout, not a new one.
  EXPECT_EQ(again.BackoutCount, 1);
  MQCMIT(hconn_, &c.cc, &c.rc);
  reports = Reports();
  // Two gets took place, but the report of the first one vanished with its backout.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first.Feedback, MQFB_COD);
}

// Makes the delivery of a COA report fail in different ways and looks for the report on the
// dead-letter queue. The third case passes MQRO_DISCARD_MSG on to the report, which therefore is
// dropped and not dead-lettered.
TEST_F(ReportsTest, AReportTheReplyQueueCannotTakeGoesToTheDeadLetterQueue) {
  MQHOBJ dead = Open(kDeadLetterQueueName, MQOO_INPUT_SHARED);
  struct Case {
    const char* name;
    const char* reply_q;
    MQLONG extra;
    bool dead_lettered;
    MQLONG reason;
  } cases[] = {
      {"unknown reply queue", "NO.SUCH.Q", 0, true, MQRC_UNKNOWN_OBJECT_NAME},
      {"full reply queue", "FULL.REPLY", 0, true, MQRC_Q_FULL},
      {"discarded instead", "NO.SUCH.Q", MQRO_DISCARD_MSG | MQRO_PASS_DISCARD_AND_EXPIRY, false, 0},
  };
  QueueDef full = QueueDef::Defaults("FULL.REPLY", QueueType::kLocal);
  // A maximum depth of 0 makes the queue full without putting anything on it.
  full.maxdepth = 0;
  Define(full);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MQMD md = {MQMD_DEFAULT};
    md.Report = MQRO_COA | c.extra;
    SetField(md.ReplyToQ, c.reply_q);
    ASSERT_EQ(Put(app_, "data", &md), kOk) << "the put itself succeeds";
    std::string letter;
    MQMD dead_md = {MQMD_DEFAULT};
    Codes got = Get(dead, &letter, &dead_md);
    if (!c.dead_lettered) {
      EXPECT_EQ(got, Failed(MQRC_NO_MSG_AVAILABLE));
    } else {
      ASSERT_EQ(got, kOk);
      EXPECT_EQ(std::string(dead_md.Format, 8), MQFMT_DEAD_LETTER_HEADER);
      // The dead letter is the report itself, so it keeps its message type behind the new format.
      EXPECT_EQ(dead_md.MsgType, MQMT_REPORT);
      // A plain COA report has no data, so the letter is the header alone.
      ASSERT_EQ(letter.size(), sizeof(MQDLH));
      MQDLH dlh;
      memcpy(&dlh, letter.data(), sizeof dlh);
      EXPECT_EQ(dlh.Reason, c.reason);
      EXPECT_EQ(NameOfForTest(dlh.DestQName), c.reply_q);
      // The put left ReplyToQMgr blank, yet the header names the local queue manager.
      EXPECT_EQ(NameOfForTest(dlh.DestQMgrName), "QMT");
      EXPECT_EQ(dlh.PutApplType, MQAT_QMGR);
    }
    ASSERT_EQ(Get(app_, nullptr), kOk);
  }
}

// A put that asks for a report without a reply queue is refused at once; options that only shape
// reports need no reply queue.
TEST_F(ReportsTest, AskingForReportsNeedsAReplyQueue) {
  MQMD md = {MQMD_DEFAULT};
  md.Report = MQRO_COD;
  EXPECT_EQ(Put(app_, "x", &md), Failed(MQRC_MISSING_REPLY_TO_Q));
  md.Report = MQRO_PASS_MSG_ID | MQRO_DISCARD_MSG;  // no report asked for
  EXPECT_EQ(Put(app_, "x", &md), kOk);
}

// Calls DeadLetter directly, in a transaction of its own, and checks the results through the MQI.
TEST_F(ReportsTest, DeadLetterPathSendsExceptionReports) {
  std::unique_ptr<Store> store;
  ASSERT_TRUE(Store::Open("QMT", &store).ok());
  QmgrAttrs qmgr;
  ASSERT_TRUE(store->GetQmgr(&qmgr).ok());
  MQHOBJ dead = Open(kDeadLetterQueueName, MQOO_INPUT_SHARED);
  struct Case {
    const char* name;
    MQLONG report;
    Delivered where;
    size_t report_data;
    bool reported;
  } cases[] = {
      {"dead letter, no report", MQRO_NONE, Delivered::kDeadLetter, 0, false},
      {"exception", MQRO_EXCEPTION, Delivered::kDeadLetter, 0, true},
      {"exception with data", MQRO_EXCEPTION_WITH_DATA, Delivered::kDeadLetter, 100, true},
      {"exception with full data", MQRO_EXCEPTION_WITH_FULL_DATA, Delivered::kDeadLetter, 130, true},
      {"discarded with exception", MQRO_EXCEPTION | MQRO_DISCARD_MSG, Delivered::kDiscarded, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MQMD md = {MQMD_DEFAULT};
    md.Version = MQMD_VERSION_2;
    md.Report = c.report;
    SetField(md.ReplyToQ, "APP.REPLY");
    SetField(md.ReplyToQMgr, "QMT");
    // No put has given this message a MsgId, so one is set by hand, 24 characters long, for the
    // CorrelId check below.
    memcpy(md.MsgId, "MSGID.OF.THE.ORIGINAL...", sizeof md.MsgId);
    Database* db = store->db();
    Transaction txn(db);
    ASSERT_TRUE(txn.Begin(true).ok());
    // Starts as kQueue, which DeadLetter does not set, so a call that left it alone would fail the
    // check.
    Delivered where = Delivered::kQueue;
    Status s = DeadLetter(db, qmgr, md, std::string(130, 'd'), MQRC_Q_FULL, "APP.Q", "QMT", 0, &where);
    ASSERT_TRUE(s.ok()) << s.ToString();
    // Committed before the gets below, which use the fixture's connection and not this store.
    ASSERT_TRUE(txn.Commit().ok());
    EXPECT_EQ(where, c.where);
    // This get also empties the dead-letter queue for the next case.
    EXPECT_EQ(Get(dead, nullptr) == kOk, c.where == Delivered::kDeadLetter);
    auto reports = Reports();
    ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(reports[0].first.Feedback, MQRC_Q_FULL);
      EXPECT_TRUE(SameId(reports[0].first.CorrelId, md.MsgId));
      // With full data the report has 130 bytes, the message's own length, so the MQDLH is not
      // part of it.
      EXPECT_EQ(reports[0].second.size(), c.report_data);
    }
  }
}

}  // namespace
}  // namespace kqm
