// OpenQueue and CloseTestQueues against a real queue manager, and the choice of open options.
#include "harness/mq/open_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "harness/commands/message_commands.h"
#include "harness/mq/mq_test_fixture.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// The level changes the first open only when full access is asked for, while the retry options
// depend on the level alone.
TEST(OpenOptionsTest, TheOptionsOfEachLevel) {
  struct Case {
    ContextLevel level;
    bool output_only;
    MQLONG open;
    MQLONG retry;
  };
  // With output_only true the first open stays 0x2010 at all three levels, yet the retry column
  // still rises to 0x2410 and 0x2810.
  const Case cases[] = {
      {ContextLevel::kDefault, false, 0x203A, 0x2010},  {ContextLevel::kIdentity, false, 0x243A, 0x2410},
      {ContextLevel::kAll, false, 0x283A, 0x2810},      {ContextLevel::kDefault, true, 0x2010, 0x2010},
      {ContextLevel::kIdentity, true, 0x2010, 0x2410},  {ContextLevel::kAll, true, 0x2010, 0x2810},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenOptions(c.level, c.output_only), c.open) << static_cast<int>(c.level) << c.output_only;
    EXPECT_EQ(OutputOnlyOptions(c.level), c.retry) << static_cast<int>(c.level);
  }
}

// Builds on the real queue manager of MqTest. AddPut describes commands that are never run,
// because OpenQueue only reads them to choose the context; Open and PutOn then make the real calls
// that show which rights the handle has.
class OpenQueueTest : public MqTest {
 protected:
  /// A PutMsg of the test: queue, target queue manager, connection, and which context it sets.
  PutMsgBlk& AddPut(std::string q, std::string qmgr, std::string connection, bool identity, bool all) {
    auto put = std::make_unique<PutMsgBlk>();
    put->q = std::move(q);
    put->qmgr = std::move(qmgr);
    put->connection = std::move(connection);
    put->set_identity_context = identity;
    put->set_all_context = all;
    // AppendCommand hands back the base type; the cast is valid because the object was created as
    // a PutMsgBlk just above.
    return static_cast<PutMsgBlk&>(*AppendCommand(test.commands, std::move(put)));
  }

  // The target queue manager defaults to an empty string and not to a missing value, which
  // OpenQueue would refuse with 2085.
  QueueInfoBlk* Open(std::optional<std::string> q, std::optional<std::string> qmgr = std::string(),
                     std::string_view dynamic = {}, bool output_only = false) {
    return OpenQueue(mcb, test, *conn_, test.queues, q, qmgr, dynamic, output_only);
  }

  /// MQPUT on the open queue with these put options.
  MQLONG PutOn(const QueueInfoBlk& queue, MQLONG pmo_options) {
    MQMD md = {MQMD_DEFAULT};
    MQPMO pmo = {MQPMO_DEFAULT};
    // Outside syncpoint the message is on the queue at once, so Depth can count it without a
    // commit.
    pmo.Options = pmo_options | MQPMO_NO_SYNCPOINT;
    char data[] = "x";
    MQLONG cc = 0;
    MQLONG rc = 0;
    MQPUT(queue.hconn, queue.hobj, &md, &pmo, 1, data, &cc, &rc);
    return rc;
  }
};

// The question is always the same, "Q1" with no target queue manager on "DefConn"; the cases vary
// only the PutMsg commands that might match it.
TEST_F(OpenQueueTest, TheContextLevelIsTheHighestAMatchingPutMsgAsks) {
  struct Put {
    std::string q, qmgr, connection;
    bool identity, all;
  };
  struct Case {
    std::string name;
    std::vector<Put> puts;
    ContextLevel level;
  };
  const Case cases[] = {
      {"no PutMsg", {}, ContextLevel::kDefault},
      {"no context", {{"Q1", "", "DefConn", false, false}}, ContextLevel::kDefault},
      {"identity", {{"Q1", "", "DefConn", true, false}}, ContextLevel::kIdentity},
      {"all", {{"Q1", "", "DefConn", false, true}}, ContextLevel::kAll},
      {"all stays over a later identity",
       {{"Q1", "", "DefConn", false, true}, {"Q1", "", "DefConn", true, false}},
       ContextLevel::kAll},
      {"identity then all", {{"Q1", "", "DefConn", true, false}, {"Q1", "", "DefConn", false, true}}, ContextLevel::kAll},
      {"another queue", {{"Q2", "", "DefConn", false, true}}, ContextLevel::kDefault},
      {"another target queue manager", {{"Q1", "QM2", "DefConn", false, true}}, ContextLevel::kDefault},
      {"another connection", {{"Q1", "", "Other", false, true}}, ContextLevel::kDefault},
      {"names compared case-sensitively", {{"q1", "", "DefConn", false, true}}, ContextLevel::kDefault},
      {"names resolved now", {{"%queue%", "", "%conn%", false, true}}, ContextLevel::kAll},
      {"a value that cannot be resolved matches nothing", {{"%nosuchvariable%", "", "DefConn", true, false}},
       ContextLevel::kDefault},
  };
  // These two values are what "%queue%" and "%conn%" resolve to in the case about names resolved
  // at the time of the call. "%nosuchvariable%" is left undefined on purpose.
  PutTest("queue", "Q1");
  PutTest("conn", "DefConn");
  for (const Case& c : cases) {
    // Without this the commands of earlier cases would stay in the list and raise the level of
    // later ones.
    test.commands.clear();
    for (const Put& p : c.puts) AddPut(p.q, p.qmgr, p.connection, p.identity, p.all);
    // A known starting value lets the check below show that a failed resolution, as in the last
    // case, did not reach the test's result.
    test.result = 0;
    EXPECT_EQ(ChooseContextLevel(mcb, test, "Q1", "", "DefConn"), c.level) << c.name;
    EXPECT_EQ(test.result, 0) << c.name << ": the look-ahead leaves the test's result alone";
  }
}

// The same pointer on the second call and a single I054 line together prove that no second MQOPEN
// was made.
TEST_F(OpenQueueTest, AQueueIsOpenedOnceAndFoundAgainByItsFourTexts) {
  QueueInfoBlk* first = Open("SYSTEM.DEFAULT.LOCAL.QUEUE");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->targ_q, "SYSTEM.DEFAULT.LOCAL.QUEUE");
  EXPECT_EQ(first->targ_qmgr, "");
  EXPECT_EQ(first->dynamic_q, "");
  EXPECT_EQ(first->conn_qmgr, "QMT");
  EXPECT_EQ(first->resolved_name, "SYSTEM.DEFAULT.LOCAL.QUEUE");
  EXPECT_EQ(first->hconn, hconn_);
  // Since the log is compared after this call, a repeated open would show up as a second line.
  EXPECT_EQ(Open("SYSTEM.DEFAULT.LOCAL.QUEUE"), first);
  EXPECT_EQ(LogLines(), (Lines{"I054 Test Num=007     MQOPEN of TargQ=\"SYSTEM.DEFAULT.LOCAL.QUEUE\" "
                               "TargQMgr=\"\" ConnQMgr=\"QMT\" successful, CC=0, RC=0."}));

  // A target queue manager of its own is another queue, and so is the name in another case.
  QueueInfoBlk* targeted = Open("SYSTEM.DEFAULT.LOCAL.QUEUE", std::string("QMT"));
  ASSERT_NE(targeted, nullptr);
  EXPECT_NE(targeted, first);
  EXPECT_EQ(test.queues.size(), 2u);
  EXPECT_EQ(Open("system.default.local.queue"), nullptr);
  // The failed open of the lower-case name leaves the list at two blocks, so a failure is not
  // remembered as an open queue.
  EXPECT_EQ(test.queues.size(), 2u);
}

// The three cases are a missing queue name, an empty one, and a good name whose target queue
// manager is missing.
TEST_F(OpenQueueTest, AMissingOrEmptyNameGives2085WithoutAnyCall) {
  struct Case {
    std::optional<std::string> q, qmgr;
  };
  const Case cases[] = {{std::nullopt, ""}, {"", ""}, {"Q1", std::nullopt}};
  for (const Case& c : cases) {
    // The codes are cleared for each case, so 2 and 2085 must come from the call under test and
    // not from the case before.
    SetTestCCRC(test, 0, 0);
    EXPECT_EQ(Open(c.q, c.qmgr), nullptr);
    EXPECT_EQ(test.last_cc, 2);
    EXPECT_EQ(test.last_rc, 2085);
  }
  // The log is checked once after the loop: none of the three refusals may write a line.
  EXPECT_EQ(LogLines(), Lines{});
}

// Reason 2085 triggers the output-only attempt, which fails too; one E055 line shows that the
// first failure is not logged on its own.
TEST_F(OpenQueueTest, AnUnknownQueueFailsWithTheCodesOfTheOutputOnlyRetry) {
  EXPECT_EQ(Open("NO.SUCH.QUEUE"), nullptr);
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, 2085);
  EXPECT_EQ(LogLines(), (Lines{"E055 Test Num=007     MQOPEN of TargQ=\"NO.SUCH.QUEUE\" TargQMgr=\"\" "
                               "ConnQMgr=\"QMT\" failed, CC=2, RC=2085."}));
  EXPECT_TRUE(test.queues.empty());
}

// A remote queue definition cannot be opened for input, browse or inquire, so the full-access open
// is rejected and the retry with 0x2010 succeeds.
TEST_F(OpenQueueTest, ARemoteQueueIsOpenedForOutputOnlyWithW123) {
  // REMOTE.Q points to APP.Q on QM2 by way of the transmission queue XMIT.Q, so messages for it
  // can be stored without QM2 existing.
  Mqsc("DEFINE QLOCAL(XMIT.Q) USAGE(XMITQ)\nDEFINE QREMOTE(REMOTE.Q) RNAME(APP.Q) RQMNAME(QM2) XMITQ(XMIT.Q)\n");
  QueueInfoBlk* queue = Open("REMOTE.Q");
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(LogLines(), (Lines{"W123 Test Num=007     MQOPEN of TargQ=\"REMOTE.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" "
                               "successful for MQOO_OUTPUT only, CC=0, RC=0"}));
  EXPECT_EQ(PutOn(*queue, 0), MQRC_NONE);
  // The put through the handle really arrived: a message to a remote queue waits on its
  // transmission queue.
  EXPECT_EQ(Depth("XMIT.Q"), 1);
}

// A server holding its request queue for exclusive input: the script can still put requests.
TEST_F(OpenQueueTest, AQueueHeldForExclusiveInputIsOpenedForOutputOnlyWithW123) {
  Mqsc("DEFINE QLOCAL(SERVER.IN)\n");
  // Two signals keep the threads in step: "held" says that the exclusive open is in place, "done"
  // lets the server thread close it.
  std::promise<void> held, done;
  // The thread makes its own connection, since a handle from MQCONN belongs to the thread that
  // connected and hconn_ belongs to the main one.
  std::thread server([&] {
    MQCHAR48 name = {'Q', 'M', 'T'};
    MQHCONN hconn = MQHC_UNUSABLE_HCONN;
    MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
    MQLONG cc = 0, rc = 0;
    MQCONN(name, &hconn, &cc, &rc);
    MQOD od = {MQOD_DEFAULT};
    memcpy(od.ObjectName, "SERVER.IN", 9);
    MQOPEN(hconn, &od, MQOO_INPUT_EXCLUSIVE, &hobj, &cc, &rc);
    EXPECT_EQ(rc, MQRC_NONE);
    held.set_value();
    done.get_future().wait();
    MQCLOSE(hconn, &hobj, MQCO_NONE, &cc, &rc);
    MQDISC(&hconn, &cc, &rc);
  });
  // Opening before the other thread holds the queue would succeed with full access and log I054
  // instead of the warning.
  held.get_future().wait();
  QueueInfoBlk* queue = Open("SERVER.IN");
  // The thread is released and joined before the first ASSERT. An ASSERT that fails returns from
  // the test, and destroying a thread that is still joinable would end the whole process.
  done.set_value();
  server.join();
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(LogLines(), (Lines{"W123 Test Num=007     MQOPEN of TargQ=\"SERVER.IN\" TargQMgr=\"\" ConnQMgr=\"QMT\" "
                               "successful for MQOO_OUTPUT only, CC=0, RC=0"}));
  EXPECT_EQ(PutOn(*queue, 0), MQRC_NONE);
  // The exclusive holder is gone by now, but the output-only handle still works and its message is
  // on the queue.
  EXPECT_EQ(Depth("SERVER.IN"), 1);
}

// A put with MQPMO_SET_ALL_CONTEXT needs a handle opened with MQOO_SET_ALL_CONTEXT, so it fails if
// the retry drops back to plain 0x2010.
TEST_F(OpenQueueTest, TheRetryKeepsTheContextLevel) {
  Mqsc("DEFINE QLOCAL(XMIT.Q) USAGE(XMITQ)\nDEFINE QREMOTE(REMOTE.Q) RNAME(APP.Q) RQMNAME(QM2) XMITQ(XMIT.Q)\n");
  // The PutMsg must be in the list before the open, because the level is chosen at that moment.
  AddPut("REMOTE.Q", "", "DefConn", false, true);
  QueueInfoBlk* queue = Open("REMOTE.Q");
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(PutOn(*queue, MQPMO_SET_ALL_CONTEXT), MQRC_NONE);
}

// Three queues get three levels from the same command list: all for APP.A, identity for APP.B and
// none for APP.C, which no command names yet.
TEST_F(OpenQueueTest, TheFirstOpenFixesTheContextTheHandleAllows) {
  Mqsc("DEFINE QLOCAL(APP.A)\nDEFINE QLOCAL(APP.B)\nDEFINE QLOCAL(APP.C)\n");
  AddPut("APP.A", "", "DefConn", false, true);
  AddPut("APP.B", "", "DefConn", true, false);
  QueueInfoBlk* all = Open("APP.A");
  QueueInfoBlk* identity = Open("APP.B");
  QueueInfoBlk* plain = Open("APP.C");
  // The handles are used right below, so the test stops here if one of the opens failed.
  ASSERT_TRUE(all && identity && plain);
  EXPECT_EQ(PutOn(*all, MQPMO_SET_ALL_CONTEXT), MQRC_NONE);
  EXPECT_EQ(PutOn(*identity, MQPMO_SET_IDENTITY_CONTEXT), MQRC_NONE);
  // Each handle is also tried with one right more than it was given; without these failures a
  // handle opened too wide would go unnoticed.
  EXPECT_NE(PutOn(*identity, MQPMO_SET_ALL_CONTEXT), MQRC_NONE);
  EXPECT_NE(PutOn(*plain, MQPMO_SET_IDENTITY_CONTEXT), MQRC_NONE);

  // A later command of the test with other needs gets the handle as it was opened.
  AddPut("APP.C", "", "DefConn", false, true);
  // The new PutMsg would now give level all, but the block is found first and the level is not
  // worked out again, so the put below is still refused.
  EXPECT_EQ(Open("APP.C"), plain);
  EXPECT_NE(PutOn(*plain, MQPMO_SET_ALL_CONTEXT), MQRC_NONE);
}

// The rights are probed with MQINQ, which needs MQOO_INQUIRE, an option that 0x2010 leaves out;
// the put afterwards proves that the handle itself is good.
TEST_F(OpenQueueTest, AnOutputOnlyOpenCannotGet) {
  QueueInfoBlk* queue = Open("SYSTEM.DEFAULT.LOCAL.QUEUE", std::string(), {}, true);
  ASSERT_NE(queue, nullptr);
  MQLONG selector = MQIA_CURRENT_Q_DEPTH;
  MQLONG depth = 0;
  MQLONG cc = 0;
  MQLONG rc = 0;
  MQINQ(queue->hconn, queue->hobj, 1, &selector, 1, &depth, 0, nullptr, &cc, &rc);
  EXPECT_NE(rc, MQRC_NONE) << "opened without MQOO_INQUIRE";
  EXPECT_EQ(PutOn(*queue, 0), MQRC_NONE);
}

// dynamic_q keeps the pattern, which is needed to find the block again, while resolved_name holds
// the generated name.
TEST_F(OpenQueueTest, AModelQueueGivesTheNameOfItsDynamicQueue) {
  QueueInfoBlk* queue = Open("SYSTEM.MQSC.REPLY.QUEUE", std::string(), "KORV.TEST.*");
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->dynamic_q, "KORV.TEST.*");
  // Only the beginning is compared, as the queue manager chooses what replaces the asterisk.
  EXPECT_EQ(queue->resolved_name.rfind("KORV.TEST.", 0), 0u) << queue->resolved_name;
  EXPECT_EQ(LogLines(), (Lines{"I249 Test Num=007     MQOPEN of TargQ=\"SYSTEM.MQSC.REPLY.QUEUE\" TargQMgr=\"\" "
                               "DynamicQ=\"KORV.TEST.*\" ConnQMgr=\"QMT\" successful, CC=0, RC=0."}));
  // Two opens of the same model with the same pattern share one dynamic queue.
  EXPECT_EQ(Open("SYSTEM.MQSC.REPLY.QUEUE", std::string(), "KORV.TEST.*"), queue);
}

// E250 is written only when the first open fails with a reason that allows no retry, and it adds
// the pattern that E055 lacks. The reason code itself is left out of the comparison.
TEST_F(OpenQueueTest, AFailedDynamicOpenNamesThePattern) {
  EXPECT_EQ(Open("SYSTEM.DEFAULT.LOCAL.QUEUE", std::string("NO.SUCH.QMGR"), "KORV.*"), nullptr);
  EXPECT_TRUE(OneLineStartingWith(LogLines(), "E250 Test Num=007     MQOPEN of TargQ=\"SYSTEM.DEFAULT.LOCAL.QUEUE\" "
                                              "TargQMgr=\"NO.SUCH.QMGR\" DynamicQ=\"KORV.*\" ConnQMgr=\"QMT\" failed, "
                                              "CC=2, RC="));
}

// APP.B is opened before APP.A so that closing in opening order cannot be mistaken for closing by
// name.
TEST_F(OpenQueueTest, TheEndOfATestClosesItsQueuesInTheOrderTheyWereOpened) {
  Mqsc("DEFINE QLOCAL(APP.A)\nDEFINE QLOCAL(APP.B)\n");
  ASSERT_NE(Open("APP.B"), nullptr);
  ASSERT_NE(Open("APP.A"), nullptr);
  QueueInfoBlk* reply = Open("SYSTEM.MQSC.REPLY.QUEUE", std::string(), "KORV.*");
  ASSERT_NE(reply, nullptr);
  // The name is copied because CloseTestQueues empties the list that owns the block, after which
  // reply must not be used.
  const std::string dynamic = reply->resolved_name;
  // Removes the lines of the three opens and leaves the close lines alone for the exact
  // comparison.
  ClearLog();
  test.result = 0;
  CloseTestQueues(mcb, test);
  EXPECT_TRUE(test.queues.empty());
  EXPECT_EQ(LogLines(),
            (Lines{"I056 Test Num=007 MQCLOSE of TargQ=\"APP.B\" TargQMgr=\"\" ConnQMgr=\"QMT\" successful, CC=0, RC=0.",
                   "I056 Test Num=007 MQCLOSE of TargQ=\"APP.A\" TargQMgr=\"\" ConnQMgr=\"QMT\" successful, CC=0, RC=0.",
                   "I251 Test Num=007 MQCLOSE of TargQ=\"SYSTEM.MQSC.REPLY.QUEUE\" TargQMgr=\"\" DynamicQ=\"KORV.*\" "
                   "ConnQMgr=\"QMT\" successful, CC=0, RC=0."}));
  // Depth returns -1 when the queue cannot be opened, which here means that it no longer exists.
  EXPECT_EQ(Depth(dynamic), -1) << "the temporary dynamic queue is gone with its close";
}

// A failed close still removes the block from the list and leaves the test's result at 0; the E057
// line is its only trace.
TEST_F(OpenQueueTest, ACloseFailureIsOnlyLogged) {
  QueueInfoBlk* queue = Open("SYSTEM.DEFAULT.LOCAL.QUEUE");
  ASSERT_NE(queue, nullptr);
  const MQHOBJ hobj = queue->hobj;
  // The real handle is kept in a local variable beforehand, as the block that held it is gone
  // after CloseTestQueues.
  queue->hobj = hobj + 1000;  // a handle the connection does not know
  ClearLog();
  test.result = 0;
  CloseTestQueues(mcb, test);
  EXPECT_TRUE(test.queues.empty());
  EXPECT_EQ(test.result, 0);
  EXPECT_TRUE(OneLineStartingWith(LogLines(), "E057 Test Num=007 MQCLOSE of TargQ=\"SYSTEM.DEFAULT.LOCAL.QUEUE\" "
                                              "TargQMgr=\"\" ConnQMgr=\"QMT\" failed, CC=2, RC="));
  // The queue is still open under its real handle, so the test closes it itself; the codes are not
  // checked because this is only tidying up.
  MQHOBJ real = hobj;
  MQLONG cc = 0;
  MQLONG rc = 0;
  MQCLOSE(hconn_, &real, MQCO_NONE, &cc, &rc);
}

}  // namespace
}  // namespace korvane
