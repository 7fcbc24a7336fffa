// OpenResources against real queue managers in a temporary data root.
#include "harness/mq/open_resources.h"

#include <gtest/gtest.h>

#include <cmqxc.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/core/connection_def_blk.h"
#include "harness/driver/phases.h"
#include "harness/log/console_capture.h"
#include "harness/mq/mqi_calls.h"
#include "harness/mq/mqi_fields.h"
#include "harness/values/values_test_fixture.h"
#include "kqm/admin/admin.h"
#include "kqm/testing/temp_data_root.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// Gives each test two real queue managers with different character sets, so that the
// CodedCharSetId alone tells which one was reached: QMT has 819, and QMD, the default one, has
// 1208. Tests fill the inherited mcb, run OpenResources and compare handles and log lines.
class OpenResourcesTest : public ValuesTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kqm::admin::CreateQueueManager("QMT", 819, false).ok());
    ASSERT_TRUE(kqm::admin::CreateQueueManager("QMD", 1208, true).ok());
  }
  // Runs before the members are destroyed, so the connections end while the temporary data root
  // still exists.
  void TearDown() override { DisconnectAll(); }

  /// Disconnects every connection; connections that share a handle are disconnected once.
  void DisconnectAll() {
    for (const auto& connection : mcb.connections) {
      if (connection->hconn == 0) continue;
      // MQDISC overwrites the handle it is given, so it gets a copy; the loop below still needs
      // the old value to find the connections that share it.
      MQHCONN hconn = connection->hconn;
      MQLONG cc = 0;
      MQLONG rc = 0;
      MQDISC(&hconn, &cc, &rc);
      for (const auto& other : mcb.connections) {
        // If A and B both hold QMT's handle, disconnecting A zeroes B's here, and the outer loop
        // then skips B. A's own handle is left out, since clearing it would spoil the comparison
        // for the rest of the list.
        if (other->hconn == connection->hconn && other != connection) other->hconn = 0;
      }
      connection->hconn = 0;
    }
  }

  ConnectionDefBlk& Define(std::string name, std::string qmgr) {
    auto connection = std::make_unique<ConnectionDefBlk>();
    connection->name = std::move(name);
    connection->qmgr = std::move(qmgr);
    mcb.connections.push_back(std::move(connection));
    // The reference is to the block, not to the list's pointer, so it stays valid when more
    // connections are defined, until the list is cleared.
    return *mcb.connections.back();
  }

  /// Runs MQSC commands on a queue manager; every one must succeed.
  static void Mqsc(const std::string& qmgr, const std::string& script) {
    for (const std::string& line : kqm::admin::MqscLines(qmgr, script)) {
      // An error line is recognised by its message identifier: KQM, four more characters, then the
      // severity letter E at index 7. The size check keeps shorter lines from being indexed past
      // their end.
      EXPECT_FALSE(line.rfind("KQM", 0) == 0 && line.size() > 7 && line[7] == 'E') << line;
    }
  }

  // Built with the fixture, before SetUp runs, so the queue managers are created under the
  // temporary root.
  kqm::TempDataRoot root_;
  ConsoleCapture console_;
};

TEST_F(OpenResourcesTest, ANamedQueueManagerIsConnectedAndInquired) {
  ConnectionDefBlk& connection = Define("Main", "QMT");
  ASSERT_EQ(OpenResources(mcb), 0);
  EXPECT_NE(connection.hconn, 0);
  EXPECT_EQ(connection.qmgr, "QMT");
  EXPECT_EQ(connection.coded_char_set_id, 819);
  // The whole log is compared, so an extra, missing or reordered message fails the test. The
  // inquiry of the reply queue would add four lines; none appear because mqsc_used was not set.
  EXPECT_EQ(LogLines(), (Lines{
      "I040 MQCONN server connection to QMgr=\"QMT\" successful, CC=0, RC=0.",
      "I211 MQOPEN of queue manager object for QMgr=\"QMT\" successful, CC=0, RC=0.",
      "I213 MQINQ of queue manager object for QMgr=\"QMT\" successful, CC=0, RC=0.",
      "I215 ConnQMgr=\"QMT\" has a CodedCharSetId=819.",
      "I216 MQCLOSE of queue manager object for ConnQMgr=\"QMT\" successful, CC=0, RC=0.",
  }));
  // The console gets the connection message alone; the inquiry messages go only to the log.
  EXPECT_EQ(console_.Text(), "I040 MQCONN server connection to QMgr=\"QMT\" successful, CC=0, RC=0.\n");
  EXPECT_TRUE(mcb.mqsc_reply.empty()) << "no MqscCommand, no reply buffer";
}

// The channel and host send Connect through connx instead of conn. The queue manager used here
// still connects locally, so the log begins with the same I040 and the handle can be inquired as
// usual.
TEST_F(OpenResourcesTest, AClientChannelOnKqmIsALocalConnectionWithTheSameMessages) {
  ConnectionDefBlk& connection = Define("Client", "QMT");
  connection.channel = "SVRCONN.1";
  connection.host = "mqhost.example";
  connection.port = "1414";
  connection.key_repository = "/var/keys/key";
  connection.ssl_cipher_spec = "TLS_AES_128_GCM_SHA256";
  ASSERT_EQ(OpenResources(mcb), 0);
  EXPECT_NE(connection.hconn, 0);
  EXPECT_EQ(connection.coded_char_set_id, 819);
  EXPECT_EQ(LogLines().front(), "I040 MQCONN server connection to QMgr=\"QMT\" successful, CC=0, RC=0.");
}

TEST_F(OpenResourcesTest, ScriptsThatUseTheQueueManagerGetDefConnOnTheDefaultOne) {
  // This flag together with the empty list is what makes DefineDefaultConnection add a block; its
  // QMgr is empty, so the connection goes to QMD.
  mcb.mq_used = true;
  ASSERT_EQ(OpenResources(mcb), 0);
  ASSERT_EQ(mcb.connections.size(), 1u);
  const ConnectionDefBlk& connection = *mcb.connections.front();
  EXPECT_EQ(connection.name, "DefConn");
  EXPECT_EQ(connection.qmgr, "QMD") << "the name the queue manager reports replaces the blank one";
  EXPECT_EQ(connection.coded_char_set_id, 1208);
  // The change from the nameless I260 and I262 to the named I213 marks the point where the inquiry
  // stored QMD in the block.
  EXPECT_EQ(LogLines(), (Lines{
      "I260 MQCONN server connection to the default queue manager successful, CC=0, RC=0.",
      "I262 MQOPEN of queue manager object for the default queue manager successful, CC=0, RC=0.",
      "I213 MQINQ of queue manager object for QMgr=\"QMD\" successful, CC=0, RC=0.",
      "I215 ConnQMgr=\"QMD\" has a CodedCharSetId=1208.",
      "I216 MQCLOSE of queue manager object for ConnQMgr=\"QMD\" successful, CC=0, RC=0.",
  }));
  EXPECT_EQ(console_.Text(), "I260 MQCONN server connection to the default queue manager successful, CC=0, RC=0.\n");
}

// With mq_used unset no block is added, so the loop has nothing to visit and the phase still
// succeeds.
TEST_F(OpenResourcesTest, WithoutQueueManagerCommandsNothingIsConnected) {
  ASSERT_EQ(OpenResources(mcb), 0);
  EXPECT_TRUE(mcb.connections.empty());
  EXPECT_EQ(LogLines(), Lines{});
}

// The two lines expected in the log show both paths: one I070 for the bypassed block, with no call
// made, then the failed connection to "none". Only the start of the second line is compared, which
// leaves its reason code open.
TEST_F(OpenResourcesTest, QMgrNoneIsBypassedButLowerCaseNoneIsAQueueManagerName) {
  ConnectionDefBlk& none = Define("Off", "NONE");
  ConnectionDefBlk& lower = Define("Lower", "none");  // a queue-manager name like any other
  EXPECT_EQ(OpenResources(mcb), -1);
  EXPECT_EQ(none.hconn, 0);
  EXPECT_EQ(lower.hconn, 0) << "a failed MQCONN leaves the handle 0 for EndRun";
  EXPECT_FALSE(lower.connected);
  const Lines lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "I070 Queue manager connection bypassed. QMgr=NONE specified.");
  EXPECT_EQ(lines[1].rfind("E041 MQCONN server connection to QMgr=\"none\" failed, CC=2, RC=", 0), 0u) << lines[1];
}

// The unknown name stands between two good ones, so the test sees both sides of the failure: A
// keeps its handle and C is never reached.
TEST_F(OpenResourcesTest, AnUnknownQueueManagerEndsThePhaseAtOnce) {
  ConnectionDefBlk& first = Define("A", "QMT");
  ConnectionDefBlk& unknown = Define("B", "NO.SUCH.QM");
  ConnectionDefBlk& last = Define("C", "QMD");
  EXPECT_EQ(OpenResources(mcb), -1);
  EXPECT_NE(first.hconn, 0) << "what is connected stays connected for EndRun";
  EXPECT_EQ(unknown.hconn, 0);
  EXPECT_EQ(last.hconn, 0) << "nothing after the failure is tried";
  const Lines lines = LogLines();
  ASSERT_FALSE(lines.empty());
  // RC=2058 is MQRC_Q_MGR_NAME_ERROR. It is the last line because A's five messages come before
  // it.
  EXPECT_EQ(lines.back(), "E041 MQCONN server connection to QMgr=\"NO.SUCH.QM\" failed, CC=2, RC=2058.");
}

// MQ gives a thread that is already connected the same handle with a warning, so both blocks end
// up sharing one, the case for which DisconnectAll clears duplicates.
TEST_F(OpenResourcesTest, ASecondConnectionToTheSameQueueManagerWarnsWithW270) {
  ConnectionDefBlk& first = Define("A", "QMT");
  ConnectionDefBlk& second = Define("B", "QMT");
  ASSERT_EQ(OpenResources(mcb), 0);
  EXPECT_EQ(second.hconn, first.hconn);
  EXPECT_EQ(second.qmgr, "QMT");
  const Lines lines = LogLines();
  // Five lines for each connection: B is inquired in full although its connection was only a
  // warning. Its lines have indexes 5 to 9, starting with W270 in the place of I040.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[5], "W270 MQCONN server connection to QMgr=\"QMT\" previously established, CC=1, RC=2002,  "
                      "commit processing could be compromised.");
  EXPECT_EQ(lines[9], "I216 MQCLOSE of queue manager object for ConnQMgr=\"QMT\" successful, CC=0, RC=0.");
}

TEST_F(OpenResourcesTest, MqscCommandsSizeTheReplyBufferFromTheLargestReplyQueue) {
  // The queue manager's limit is raised first because a queue's MAXMSGL may not exceed it. Only
  // QMD is changed, so the second connection has to raise the size that the first one set.
  Mqsc("QMD", "ALTER QMGR MAXMSGL(8388608)\nALTER QMODEL(SYSTEM.MQSC.REPLY.QUEUE) MAXMSGL(8000000)\n");
  mcb.mqsc_used = true;
  Define("A", "QMT");
  Define("B", "QMD");
  ASSERT_EQ(OpenResources(mcb), 0);
  const Lines lines = LogLines();
  // Each connection logs nine lines, five for the queue manager and four for the reply queue.
  // QMT's reply-queue lines are therefore 5 to 8, and QMD's length message is at 9 + 7 = 16.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[5], "I242 MQOPEN of queue SYSTEM.MQSC.REPLY.QUEUE object for ConnQMgr=\"QMT\" successful, CC=0, RC=0.");
  EXPECT_EQ(lines[6], "I244 MQINQ of queue SYSTEM.MQSC.REPLY.QUEUE object for ConnQMgr=\"QMT\" successful, CC=0, RC=0.");
  // QMT keeps its default length, so only the text before the number is compared.
  EXPECT_EQ(lines[7].rfind("I246 ConnQMgr=\"QMT\" queue SYSTEM.MQSC.REPLY.QUEUE has a MaximumMessageLength=", 0), 0u);
  EXPECT_EQ(lines[8], "I247 MQCLOSE of queue SYSTEM.MQSC.REPLY.QUEUE object for ConnQMgr=\"QMT\" successful, CC=0, RC=0.");
  EXPECT_EQ(lines[16], "I246 ConnQMgr=\"QMD\" queue SYSTEM.MQSC.REPLY.QUEUE has a MaximumMessageLength=8000000.");
  EXPECT_EQ(mcb.mqsc_reply_size, 8000000);
  // The buffer is eight bytes longer than the longest reply.
  EXPECT_EQ(mcb.mqsc_reply.size(), 8000008u);
}

TEST_F(OpenResourcesTest, AMissingReplyModelQueueFailsThePhase) {
  Mqsc("QMT", "DELETE QMODEL(SYSTEM.MQSC.REPLY.QUEUE)\n");
  mcb.mqsc_used = true;
  Define("A", "QMT");
  EXPECT_EQ(OpenResources(mcb), -1);
  // RC=2085 is MQRC_UNKNOWN_OBJECT_NAME. The queue manager was inquired before this, so the
  // failure belongs to the model queue alone.
  EXPECT_EQ(LogLines().back(),
            "E243 MQOPEN of queue SYSTEM.MQSC.REPLY.QUEUE object for ConnQMgr=\"QMT\" failed, CC=2, RC=2085.");
  EXPECT_TRUE(mcb.mqsc_reply.empty());
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// Real calls, except that the Nth call of one kind fails with MQRC_UNEXPECTED_ERROR (2195).
struct FaultPlan {
  char kind = 0;  // 'c' MQCONN, 'o' MQOPEN, 'i' MQINQ, 'x' MQCLOSE
  int nth = 0;
  int seen = 0;
  // A call of another kind is not counted, because the && stops before the increment. With {'o',
  // 2} the open of the queue-manager object passes, the open of the reply queue fails, and later
  // opens pass again.
  bool Fails(char call) { return call == kind && ++seen == nth; }
};
// Shared by all the Faulty functions. Assigning a new FaultPlan also sets seen back to 0, so each
// test or case starts its own count.
FaultPlan plan;

// Sets only the two codes and leaves handles and output buffers untouched, as the real call is not
// made.
void Fail(PMQLONG cc, PMQLONG rc) {
  *cc = MQCC_FAILED;
  *rc = MQRC_UNEXPECTED_ERROR;
}
void FaultyConn(PMQCHAR qmgr, PMQHCONN hconn, PMQLONG cc, PMQLONG rc) {
  if (plan.Fails('c')) return Fail(cc, rc);
  MQCONN(qmgr, hconn, cc, rc);
  // The real call comes first, so the warning arrives with a working handle and the inquiries
  // after it can succeed. Kind 's' leaves the 'c' check uncounted.
  if (plan.Fails('s') && *rc == MQRC_NONE) {  // connected, but the SSL environment was set up before
    *cc = MQCC_WARNING;
    *rc = MQRC_SSL_ALREADY_INITIALIZED;
  }
}
std::string connx_channel;  // the channel and connection name of the last MQCONNX
void FaultyConnx(PMQCHAR qmgr, PMQCNO cno, PMQHCONN hconn, PMQLONG cc, PMQLONG rc) {
  const MQCD* cd = static_cast<const MQCD*>(cno->ClientConnPtr);
  // Recorded before the fault check, so a test can see what was passed even when the call is made
  // to fail. The MQCD fields have a fixed width and are trimmed before they are joined.
  connx_channel = TrimmedMqField(cd->ChannelName) + " " + TrimmedMqField(cd->ConnectionName);
  if (plan.Fails('c')) return Fail(cc, rc);
  MQCONNX(qmgr, cno, hconn, cc, rc);
}
void FaultyOpen(MQHCONN hconn, PMQVOID od, MQLONG options, PMQHOBJ hobj, PMQLONG cc, PMQLONG rc) {
  if (plan.Fails('o')) return Fail(cc, rc);
  MQOPEN(hconn, od, options, hobj, cc, rc);
}
void FaultyInq(MQHCONN hconn, MQHOBJ hobj, MQLONG n, PMQLONG selectors, MQLONG ni, PMQLONG ints, MQLONG nc,
               PMQCHAR chars, PMQLONG cc, PMQLONG rc) {
  if (plan.Fails('i')) return Fail(cc, rc);
  MQINQ(hconn, hobj, n, selectors, ni, ints, nc, chars, cc, rc);
}
// A close that is made to fail leaves the object really open; the MQDISC in DisconnectAll closes
// it along with the connection.
void FaultyClose(MQHCONN hconn, PMQHOBJ hobj, MQLONG options, PMQLONG cc, PMQLONG rc) {
  if (plan.Fails('x')) return Fail(cc, rc);
  MQCLOSE(hconn, hobj, options, cc, rc);
}

// Repeats the setup of the base fixture but sends the phase's MQI calls through the Faulty
// functions. A test assigns plan before it calls OpenResources, since plan keeps its value from
// one test to the next.
class OpenResourcesFaultTest : public OpenResourcesTest {
 protected:
  void SetUp() override {
    OpenResourcesTest::SetUp();
    MqiCalls faulty{FaultyConn, FaultyOpen, FaultyInq, FaultyClose};
    faulty.connx = FaultyConnx;
    previous_ = SetMqiCalls(faulty);
  }
  void TearDown() override {
    // The call table is not part of the fixture, so it has to be put back or later tests would
    // still run through the wrappers. DisconnectAll calls MQDISC directly and does not depend on
    // it.
    SetMqiCalls(previous_);
    OpenResourcesTest::TearDown();
  }
  MqiCalls previous_;
};

TEST_F(OpenResourcesFaultTest, EachFailedCallEndsThePhaseWithItsMessage) {
  struct Case {
    char kind;
    int nth;
    bool default_qmgr;
    std::string last_line;
  };
  const std::string q = "SYSTEM.MQSC.REPLY.QUEUE";
  // With one connection, the first open, inquiry and close concern the queue manager and the
  // second ones the reply queue. Failures up to the first inquiry use the nameless text for the
  // default queue manager; the failed close already names QMD, because the inquiry has filled in
  // the name.
  const Case cases[] = {
      {'c', 1, true, "E261 MQCONN server connection to the default queue manager failed, CC=2, RC=2195."},
      {'o', 1, false, "E212 MQOPEN of queue manager object for QMgr=\"QMT\" failed, CC=2, RC=2195."},
      {'o', 1, true, "E263 MQOPEN of queue manager object for the default queue manager failed, CC=2, RC=2195."},
      {'i', 1, false, "E214 MQINQ of queue manager object for QMgr=\"QMT\" failed, CC=2, RC=2195."},
      {'i', 1, true, "E265 MQINQ of queue manager object for the default queue manager failed, CC=2, RC=2195."},
      {'x', 1, false, "E217 MQCLOSE of queue manager object for ConnQMgr=\"QMT\" failed, CC=2, RC=2195."},
      {'x', 1, true, "E217 MQCLOSE of queue manager object for ConnQMgr=\"QMD\" failed, CC=2, RC=2195."},
      {'o', 2, false, "E243 MQOPEN of queue " + q + " object for ConnQMgr=\"QMT\" failed, CC=2, RC=2195."},
      {'i', 2, false, "E245 MQINQ of queue " + q + " object for ConnQMgr=\"QMT\" failed, CC=2, RC=2195."},
      {'x', 2, false, "E248 MQCLOSE of queue " + q + " object for ConnQMgr=\"QMT\" failed, CC=2, RC=2195."},
  };
  for (const Case& c : cases) {
    // The handles are kept in the blocks, so disconnecting has to come before the list is cleared.
    DisconnectAll();
    mcb.connections.clear();
    // The size only grows, so a value stored by one case would otherwise carry over into the next.
    mcb.mqsc_reply_size = 0;
    ClearLog();
    plan = FaultPlan{c.kind, c.nth};
    // Without this flag the reply queue is not inquired, and the cases with nth 2 would never
    // fail.
    mcb.mqsc_used = true;
    Define("Only", c.default_qmgr ? "" : "QMT");
    EXPECT_EQ(OpenResources(mcb), -1) << c.last_line;
    EXPECT_EQ(LogLines().back(), c.last_line);
    // The buffer is allocated after the last connection, so a failure in any of these calls leaves
    // it empty.
    EXPECT_TRUE(mcb.mqsc_reply.empty()) << c.last_line;
  }
}

TEST_F(OpenResourcesFaultTest, AnSslEnvironmentSetUpBeforeCountsAsConnected) {
  plan = FaultPlan{'s', 1};
  ConnectionDefBlk& connection = Define("Only", "QMT");
  EXPECT_EQ(OpenResources(mcb), 0);
  EXPECT_NE(connection.hconn, 0);
  const Lines lines = LogLines();
  // The warning takes the place of I040, and the four inquiry messages follow as after a clean
  // connection.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "W240 MQCONNX to QMgr=\"QMT\" successful, CC=1, RC=2391. However the SSL environment has "
                      "already been initialised.");
  EXPECT_EQ(console_.Text(), "") << "only a clean connection is shown on the console";
}

TEST_F(OpenResourcesFaultTest, AClientConnectionThatFailsEndsThePhaseWithE041) {
  plan = FaultPlan{'c', 1};
  ConnectionDefBlk& connection = Define("Client", "QMT");
  connection.channel = "SVRCONN.1";
  connection.host = "mqhost";
  connection.port = "1414";
  EXPECT_EQ(OpenResources(mcb), -1);
  // The host and port are joined into the MQ connection name, with the port in parentheses.
  EXPECT_EQ(connx_channel, "SVRCONN.1 mqhost(1414)");
  EXPECT_EQ(connection.hconn, 0);
  // A single line shows that no inquiry was tried after the failed connection.
  EXPECT_EQ(LogLines(), (Lines{"E041 MQCONN server connection to QMgr=\"QMT\" failed, CC=2, RC=2195."}));
}

}  // namespace
}  // namespace korvane
