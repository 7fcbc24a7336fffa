#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/driver/phases.h"
#include "harness/prep/connection_end.h"
#include "harness/prep/prep_test_fixture.h"

namespace korvane {
namespace {

const std::string kFinish = "09:41:07 **** KorvaneS V1.3.0 Finished at 09:41:07. ****\n";

class EndRunTest : public PrepTest {
 protected:
  // The call table outlives the test, so a replacement left in place would also serve the tests
  // that run later in the same process.
  void TearDown() override {
    if (replaced_) SetConnectionEndCalls(previous_);
    PrepTest::TearDown();
  }
  void UseCalls(ConnectionEndCalls calls) {
    ConnectionEndCalls previous = SetConnectionEndCalls(calls);
    if (!replaced_) previous_ = previous;
    replaced_ = true;
  }
  ConnectionEndCalls previous_;
  bool replaced_ = false;
};

TEST_F(EndRunTest, TotalsOfTheCommandsInUseThenTheFinishBanner) {
  OpenLogAndReport();
  // Without this flag EndRun writes no totals at all, whatever the counters hold.
  mcb_.tests_ran = true;
  mcb_.tests_total = 3;
  mcb_.tests_successful = 1;
  mcb_.tests_failed = 1;
  mcb_.tests_incomplete = 1;
  mcb_.concurrency_wait_total = 40;
  mcb_.commands.Used(CountedCommand::kGetMsg) = true;
  // The order is total, successful, failed: 4 = 3 + 1, as the I167 line shows.
  mcb_.commands[CountedCommand::kGetMsg] = {4, 3, 1};
  mcb_.commands.Used(CountedCommand::kCompare) = true;
  mcb_.commands[CountedCommand::kCompare] = {2, 2, 0};
  mcb_.commands[CountedCommand::kPutFile] = {9, 9, 0};  // counted but not used: no line

  EndRun(mcb_);

  const std::string totals =
      "09:41:07 I167 TotalGetMsg=4 SuccessfulGetMsg=3 FailedGetMsg=1.\n"
      "09:41:07 I171 TotalCompare=2 SuccessfulCompare=2 FailedCompare=0.\n"
      "09:41:07 I062 Test results Total=3 Successful=1 Failed=1 Incomplete=1.\n"
      "09:41:07 I063 Total concurrency wait time=40 milliseconds.\n";
  EXPECT_EQ(Log(), totals + kFinish);
  EXPECT_EQ(Report(), totals + kFinish);
  EXPECT_EQ(console_.Text(),
            "I062 Test results Total=3 Successful=1 Failed=1 Incomplete=1.\n"
            "**** KorvaneS V1.3.0 Finished at 09:41:07. ****\n");
  // EndRun closes the files before it drops the Control block, so control() must not be used after
  // this point.
  EXPECT_EQ(mcb_.control, nullptr);
  EXPECT_EQ(mcb_.defaults, nullptr);
  EXPECT_EQ(mcb_.time_text, "09:41:07");
}

TEST_F(EndRunTest, AFailedStartupEndsTheReportWithE032AndNoTotals) {
  OpenLogAndReport();
  control().user_log_stream.reset(std::fopen(PathOf("run.ulog").c_str(), "w+"));
  // The failure flag adds E032 to the report only. As tests_ran is still false, neither the files
  // nor the console get totals.
  mcb_.Fail();
  EndRun(mcb_);
  EXPECT_EQ(Log(), kFinish);
  EXPECT_EQ(Report(), "09:41:07 E032 A failure occured during processing. Check the log file.\n" + kFinish);
  EXPECT_EQ(ReadFile(PathOf("run.ulog")), kFinish);
  EXPECT_EQ(console_.Text(), "**** KorvaneS V1.3.0 Finished at 09:41:07. ****\n");
}

TEST_F(EndRunTest, APartlyBuiltMcbGetsTheFinishBannerOnly) {
  // This MCB has no Control block, defaults or connections. The clock is the one part EndRun
  // needs, because it formats the finish time first.
  MCB mcb;
  mcb.clock = &clock_;
  EndRun(mcb);
  EXPECT_EQ(console_.Text(), "**** KorvaneS V1.3.0 Finished at 09:41:07. ****\n");
  // A second call finds nothing left to release.
  EndRun(mcb);
}

TEST_F(EndRunTest, WithoutFilesTheTotalsReachOnlyTheConsole) {
  mcb_.tests_ran = true;
  mcb_.tests_total = 1;
  mcb_.tests_successful = 1;
  EndRun(mcb_);
  EXPECT_EQ(console_.Text(),
            "I062 Test results Total=1 Successful=1 Failed=0 Incomplete=0.\n"
            "**** KorvaneS V1.3.0 Finished at 09:41:07. ****\n");
}

// A stand-in for the queue manager: records the handles it was given and answers with fixed codes.
struct FakeQueueManager {
  static inline std::vector<std::string> calls;
  static inline std::int32_t back_reason = 0;
  static inline std::int32_t disc_reason = 0;
  static void Back(std::int32_t hconn, std::int32_t* cc, std::int32_t* rc) {
    calls.push_back("MQBACK " + std::to_string(hconn));
    *rc = back_reason;
    *cc = back_reason == 0 ? 0 : 2;
  }
  static void Disc(std::int32_t* hconn, std::int32_t* cc, std::int32_t* rc) {
    calls.push_back("MQDISC " + std::to_string(*hconn));
    *rc = disc_reason;
    *cc = disc_reason == 0 ? 0 : 2;
    // The handle is cleared only on success, so in the failing row EndRun gets it back unchanged.
    if (disc_reason == 0) *hconn = 0;
  }
};

// The second row fails both calls: MQDISC must still follow a failed MQBACK, and the connection
// list must still end up empty.
TEST_F(EndRunTest, ConnectedQueueManagersAreBackedOutAndDisconnected) {
  struct Row {
    std::int32_t back_reason, disc_reason;
    std::string lines;
  } rows[] = {
      {0, 0,
       "09:41:07 I196 MQBACK from ConnQMgr=\"QM1\" successful, CC=0, RC=0\n"
       "09:41:07 I042 MQDISC from ConnQMgr=\"QM1\" successful, CC=0, RC=0.\n"},
      {2009, 2018,
       "09:41:07 E197 MQBACK from ConnQMgr=\"QM1\" failed, CC=2, RC=2009\n"
       "09:41:07 E043 MQDISC from ConnQMgr=\"QM1\" failed, CC=2, RC=2018.\n"},
  };
  for (const Row& row : rows) {
    MCB mcb;
    mcb.clock = &clock_;
    mcb.control = std::make_unique<ControlInfoBlk>();
    mcb.control->log_stream.reset(std::fopen(PathOf("conn.log").c_str(), "w+"));
    // The connection named Off has handle 0, so EndRun skips it. Only handle 7 appears in the
    // recorded calls and no line mentions NONE.
    for (auto [name, qmgr, hconn] : {std::tuple{"DefConn", "QM1", 7}, std::tuple{"Off", "NONE", 0}}) {
      auto connection = std::make_unique<ConnectionDefBlk>();
      connection->name = name;
      connection->qmgr = qmgr;
      connection->hconn = hconn;
      mcb.connections.push_back(std::move(connection));
    }
    FakeQueueManager::calls.clear();
    FakeQueueManager::back_reason = row.back_reason;
    FakeQueueManager::disc_reason = row.disc_reason;
    UseCalls({FakeQueueManager::Back, FakeQueueManager::Disc});
    EndRun(mcb);
    EXPECT_EQ(FakeQueueManager::calls, (std::vector<std::string>{"MQBACK 7", "MQDISC 7"}));
    EXPECT_EQ(ReadFile(PathOf("conn.log")), row.lines + kFinish);
    EXPECT_TRUE(mcb.connections.empty());
  }
}

// One test sits in each list, and both lists must keep their size, since EndRun releases neither.
TEST_F(EndRunTest, TestsStillPendingOrActiveAreLeftAlone) {
  AddTest("Pending");
  mcb_.active_tests.push_back(std::make_unique<TestInfoBlk>());
  EndRun(mcb_);
  EXPECT_EQ(mcb_.pending_tests.size(), 1u);
  EXPECT_EQ(mcb_.active_tests.size(), 1u);
}

}  // namespace
}  // namespace korvane
