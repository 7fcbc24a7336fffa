// ExecuteWaitOnMsgDepthCmd against a real queue manager, with a fake clock.
#include "harness/mq/wait_depth_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/commands/control_flow_commands.h"
#include "harness/commands/message_commands.h"
#include "harness/mq/mq_test_fixture.h"
#include "harness/mq/queue_info_blk.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// Runs the command one visit at a time on APP.Q, with a clock that stands at 1000 until a test
// moves it. Elapsed seconds are therefore exact and each ExecutionTime is zero.
class WaitDepthTest : public MqTest {
 protected:
  void SetUp() override {
    MqTest::SetUp();
    Mqsc("DEFINE QLOCAL(APP.Q)\n");
    clock.SetNow(1000);
    // Reports are due at 1000, 1005 and so on while a command waits.
    mcb.control->next_log_msg_interval = 5;
  }

  // The defaults give a practically endless wait on the working connection, so a test names only
  // the values it is about.
  WaitDepthBlk& Add(std::string q, std::string depth, std::string max_wait = "-1", std::string connection = "DefConn") {
    auto blk = std::make_unique<WaitDepthBlk>();
    blk->connection = std::move(connection);
    blk->q = std::move(q);
    blk->depth = std::move(depth);
    blk->cmd_max_wait = std::move(max_wait);
    auto& added = static_cast<WaitDepthBlk&>(*AppendCommand(test.commands, std::move(blk)));
    added.state = CMD_INITIALISE;
    return added;
  }

  /// An If on %LastRC% after the command, so that a failure completes instead.
  void AddIfOnLastRc() {
    // Must be called after Add, because only an If that comes after the command turns its failure
    // into completion.
    auto blk = std::make_unique<IfStartBlk>();
    blk->cond = "%LastRC% .EQ. 0";
    blk->uses_last_rc = true;
    AppendCommand(test.commands, std::move(blk));
  }

  /// A fresh start for the next row of a table: no commands, no open queues, no failure, an empty log.
  void Reset() {
    // Each row needs an empty cache: a queue that is still open would be reused, and the expected
    // I054 line of the open would be missing.
    CloseTestQueues(mcb, test);
    test.commands.clear();
    mcb.failure = 0;
    ClearLog();
  }

  // One call is one scheduler visit, so the tests can look at the state between visits.
  std::int32_t Step(WaitDepthBlk& blk) { return ExecuteWaitOnMsgDepthCmd(mcb, test, blk); }
};

TEST_F(WaitDepthTest, ADepthAlreadyReachedCompletesAtTheFirstInquiry) {
  struct Case {
    std::string depth;
    int messages;
  };
  // The last row has one message more than required. A comparison for equality would leave that
  // command waiting.
  const Case cases[] = {{"0", 0}, {"2", 2}, {"2", 3}};  // "at least", not "exactly"
  for (const Case& c : cases) {
    Reset();
    // Clearing needs the queue closed, which Reset has seen to. Without the clear, the two
    // messages of the second row would still be there in the third and make its depth 5 instead of
    // 3.
    Mqsc("DEFINE QLOCAL(APP.Q) REPLACE\nCLEAR QLOCAL(APP.Q)\n");
    ASSERT_EQ(Put("APP.Q", c.messages), MQRC_NONE);
    WaitDepthBlk& blk = Add("APP.Q", c.depth);
    // Drops whatever the preparation logged, so that the comparison below covers the command's own
    // lines only.
    ClearLog();
    EXPECT_EQ(Step(blk), 0);
    EXPECT_EQ(blk.state, CMD_RUN);
    EXPECT_EQ(blk.wait_seconds, 999999) << "CmdMaxWait -1 waits practically forever";
    // The second visit makes the inquiry and the third writes the I038 line, which is why the
    // state passes through CMD_COMPLETED before CMD_DONE.
    EXPECT_EQ(Step(blk), 0);
    EXPECT_EQ(blk.state, CMD_COMPLETED);
    EXPECT_EQ(Step(blk), 0);
    EXPECT_EQ(blk.state, CMD_DONE);
    EXPECT_EQ(LogLines(), (Lines{
        "I044 Test Num=007   Command=WaitOnMsgDepth. Initialise.",
        "I054 Test Num=007     MQOPEN of TargQ=\"APP.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" successful, CC=0, RC=0.",
        "I+++ Test Num=007     Queue depth=" + c.depth + ".",
        "I045 Test Num=007   Command=WaitOnMsgDepth MaxWait=999999:0. Run.",
        "I+++ Test Num=007     TargQ=\"APP.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" queue depth reached.",
        "I+++ Test Num=007     Required depth=" + c.depth + " current depth=" + std::to_string(c.messages) + ".",
        "I038 Test Num=007   Command=WaitOnMsgDepth completed successfully. ExecutionTime=0.000000.",
    })) << c.depth << " " << c.messages;
    EXPECT_EQ(test.last_queue, "APP.Q");
    EXPECT_EQ(test.last_rc, 0);
  }
}

// The visits run from 1000 to 1006. Reports are due at 1000 and 1005, so seven visits write only
// two groups of lines.
TEST_F(WaitDepthTest, ItPollsOncePerVisitAndReportsEveryNextLogMsgInterval) {
  WaitDepthBlk& blk = Add("APP.Q", "2", "60");
  ASSERT_EQ(Step(blk), 0);
  ClearLog();
  for (int second = 0; second < 7; ++second) {
    // Raised before each visit, since the step may only clear it; finding it still set shows that
    // the visit counted as waiting.
    mcb.no_progress = true;
    EXPECT_EQ(Step(blk), 0);
    EXPECT_EQ(blk.state, CMD_RUN);
    EXPECT_TRUE(mcb.no_progress) << "waiting is no progress";
    clock.SetNow(clock.Now() + 1);
  }
  EXPECT_EQ(LogLines(), (Lines{
      "I045 Test Num=007   Command=WaitOnMsgDepth MaxWait=60:0. Run.",
      "I+++ Test Num=007     TargQ=\"APP.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" waiting on queue depth.",
      "I+++ Test Num=007     Required depth=2 current depth=0.",
      "I045 Test Num=007   Command=WaitOnMsgDepth MaxWait=60:5. Run.",
      "I+++ Test Num=007     TargQ=\"APP.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" waiting on queue depth.",
      "I+++ Test Num=007     Required depth=2 current depth=0.",
  }));
  // The loop has left the clock at 1007, so the line that completes the command shows 60:7.
  ASSERT_EQ(Put("APP.Q", 2), MQRC_NONE);
  ClearLog();
  mcb.no_progress = true;
  EXPECT_EQ(Step(blk), 0);
  EXPECT_EQ(blk.state, CMD_COMPLETED);
  EXPECT_FALSE(mcb.no_progress);
  EXPECT_EQ(LogLines().front(), "I045 Test Num=007   Command=WaitOnMsgDepth MaxWait=60:7. Run.");
}

TEST_F(WaitDepthTest, TheWaitRunsOutWith9990) {
  WaitDepthBlk& blk = Add("APP.Q", "1", "2");
  ASSERT_EQ(Step(blk), 0);
  EXPECT_EQ(Step(blk), 0);
  // Brings the clock to 1002, exactly the limit of a wait of 2 that began at 1000. The limit
  // itself already counts as expired.
  clock.SetNow(clock.Now() + 2);
  ClearLog();
  EXPECT_EQ(Step(blk), -1);
  EXPECT_EQ(blk.state, CMD_FAILED);
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, 9990);
  EXPECT_EQ(LogLines(), (Lines{
      "I045 Test Num=007   Command=WaitOnMsgDepth MaxWait=2:2. Run.",
      "E+++ Test Num=007     TargQ=\"APP.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" queue depth not reached.",
      "E+++ Test Num=007     MaxWait interval=2 expired.",
  }));
  // The visit after the failure only writes the closing E051 line and still returns -1.
  EXPECT_EQ(Step(blk), -1);
  EXPECT_EQ(LogLines().back(), "E051 Test Num=007   Command=WaitOnMsgDepth failed. ExecutionTime=0.000000.");
}

TEST_F(WaitDepthTest, AFailureCompletesWhenAnIfOnTheCodesFollows) {
  // A wait of 0 expires at the first inquiry, so the clock need not move.
  WaitDepthBlk& blk = Add("APP.Q", "1", "0");
  AddIfOnLastRc();
  ASSERT_EQ(Step(blk), 0);
  EXPECT_EQ(Step(blk), 0);
  EXPECT_EQ(blk.state, CMD_COMPLETED);
  EXPECT_EQ(test.last_rc, 9990) << "the If reads the failure's codes";
}

// Each row makes a single Initialise visit and checks the result, the state, the codes and the
// last line of the log.
TEST_F(WaitDepthTest, InitialisationFailures) {
  struct Case {
    std::string name;
    std::string q, depth, max_wait, connection;
    bool if_follows;
    std::int32_t result, state, cc, rc;
    std::string last_line;
    // True only for the two rows with 9983; the other failures end the command but let the run go
    // on.
    bool ends_run;
  };
  const Case cases[] = {
      {"unknown connection", "APP.Q", "1", "-1", "Other", false, -1, CMD_FAILED, 2, 9980,
       "E194 Unable to find a Connection definition with Name=\"Other\".", false},
      {"unresolved value", "%nosuch%", "1", "-1", "DefConn", false, -1, CMD_FAILED, 2, 9982, "", false},
      {"CmdMaxWait not numeric", "APP.Q", "1", "soon", "DefConn", false, -1, CMD_FAILED, 2, 9983,
       "E+++ Test Num=007     CmdMaxWait=soon not numeric.", true},
      {"Depth not numeric", "APP.Q", "abc", "-1", "DefConn", false, -1, CMD_FAILED, 2, 9983,
       "E+++ Test Num=007     Queue depth=abc not numeric.", true},
      {"unknown queue", "NO.SUCH.Q", "1", "-1", "DefConn", false, -1, CMD_FAILED, 2, 2085,
       "E+++ Test Num=007     TargQ=\"NO.SUCH.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" open failed.", false},
      {"unknown queue before an If", "NO.SUCH.Q", "1", "-1", "DefConn", true, 0, CMD_COMPLETED, 2, 2085,
       "E+++ Test Num=007     TargQ=\"NO.SUCH.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" open failed.", false},
  };
  for (const Case& c : cases) {
    Reset();
    WaitDepthBlk& blk = Add(c.q, c.depth, c.max_wait, c.connection);
    // The same unknown queue gives -1 and CMD_FAILED without the If, but 0 and CMD_COMPLETED with
    // it, while the codes 2/2085 stay the same.
    if (c.if_follows) AddIfOnLastRc();
    ClearLog();
    EXPECT_EQ(Step(blk), c.result) << c.name;
    EXPECT_EQ(blk.state, c.state) << c.name;
    EXPECT_EQ(test.last_cc, c.cc) << c.name;
    EXPECT_EQ(test.last_rc, c.rc) << c.name;
    // The row for the unresolved value leaves its text empty, which skips the comparison of the
    // log line.
    if (!c.last_line.empty()) {
      EXPECT_EQ(LogLines().back(), c.last_line) << c.name;
    }
    EXPECT_EQ(mcb.Failed(), c.ends_run) << c.name << ": a non-numeric value ends the run";
  }
}

TEST_F(WaitDepthTest, AFailedInquiryGivesItsCodes) {
  WaitDepthBlk& blk = Add("APP.Q", "1");
  ASSERT_EQ(Step(blk), 0);
  // Spoils the handle in the cached entry itself, so the MQINQ of the next visit fails while the
  // open before it was good.
  blk.queue->hobj += 1000;  // a handle the connection does not know
  ClearLog();
  EXPECT_EQ(Step(blk), -1);
  // Put back so that a later close of this entry uses the handle that was really opened.
  blk.queue->hobj -= 1000;
  EXPECT_EQ(test.last_cc, 2);
  const Lines lines = LogLines();
  // The run line, the detail line and the codes line, in that order; the first is not compared.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "E+++ Test Num=007     TargQ=\"APP.Q\" TargQMgr=\"\" ConnQMgr=\"QMT\" queue depth inquiry failed.");
  EXPECT_EQ(lines[2], "E+++ Test Num=007     MQINQ CC=2 RC=" + std::to_string(test.last_rc) + ".");
}

// Both commands initialise on the same queue of the same test, so the second finds the entry of
// the first and the cache still holds one.
TEST_F(WaitDepthTest, TheQueueIsOpenedOnceForEveryPassOfTheTest) {
  WaitDepthBlk& first = Add("APP.Q", "0");
  WaitDepthBlk& second = Add("APP.Q", "0");
  ASSERT_EQ(Step(first), 0);
  ASSERT_EQ(Step(second), 0);
  EXPECT_EQ(first.queue, second.queue);
  EXPECT_EQ(test.queues.size(), 1u);
}

}  // namespace
}  // namespace korvane
