// ExecuteCommitCmd and ExecuteBackoutCmd against a real queue manager.
#include "harness/mq/unit_of_work_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "harness/commands/control_flow_commands.h"
#include "harness/commands/message_commands.h"
#include "harness/mq/mq_test_fixture.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// Gives each test the queue APP.Q and two connections: DefConn, which works, and "Off", whose
// handle 0 makes MQCMIT and MQBACK fail on demand.
class UnitOfWorkTest : public MqTest {
 protected:
  void SetUp() override {
    MqTest::SetUp();
    Mqsc("DEFINE QLOCAL(APP.Q)\n");
    auto none = std::make_unique<ConnectionDefBlk>();
    none->name = "Off";
    none->qmgr = "NONE";  // bypassed: handle 0
    mcb.connections.push_back(std::move(none));
  }

  // The list of the test takes ownership of the block and the reference points at the block inside
  // it. The block has to be in that list because the rule for a following If depends on the
  // command that comes after it.
  template <class Blk>
  Blk& Add(std::string connection = "DefConn") {
    auto blk = std::make_unique<Blk>();
    blk->connection = std::move(connection);
    auto& added = static_cast<Blk&>(*AppendCommand(test.commands, std::move(blk)));
    // Set by hand so that the first step goes to the initialise handler.
    added.state = CMD_INITIALISE;
    return added;
  }

  /// Steps the command until it is done or stops moving; returns the last step's result.
  std::int32_t RunToEnd(StepFunction step, CommandBlk& blk) {
    std::int32_t result = 0;
    // A whole command takes three steps: initialise, run, and the one that writes I038 or E051.
    // The limit of four ends the loop for a command that never reaches an end state.
    for (int i = 0; i < 4 && blk.state != CMD_DONE && blk.state != CMD_BREAK && blk.state != CMD_CONTINUE; ++i) {
      result = step(mcb, test, blk);
    }
    return result;
  }
};

// Two messages are committed and three more backed out, so the depth must be 2. A result of 0
// would mean that the commit kept nothing, and 5 that the backout undid nothing.
TEST_F(UnitOfWorkTest, CommitKeepsAndBackoutUndoesTheSyncpointWork) {
  ASSERT_EQ(Put("APP.Q", 2, true), MQRC_NONE);
  auto& commit = Add<CommitBlk>();
  EXPECT_EQ(RunToEnd(ExecuteCommitCmd, commit), 0);
  ASSERT_EQ(Put("APP.Q", 3, true), MQRC_NONE);
  auto& backout = Add<BackoutBlk>();
  EXPECT_EQ(RunToEnd(ExecuteBackoutCmd, backout), 0);
  EXPECT_EQ(Depth("APP.Q"), 2);
  EXPECT_EQ(LogLines(), (Lines{
      "I044 Test Num=007   Command=Commit. Initialise.",
      "I045 Test Num=007   Command=Commit. Run.",
      "I+++ Test Num=007     ConnQMgr=\"QMT\" commit successful.",
      "I038 Test Num=007   Command=Commit completed successfully. ExecutionTime=0.000000.",
      "I044 Test Num=007   Command=Backout. Initialise.",
      "I045 Test Num=007   Command=Backout. Run.",
      "I+++ Test Num=007     ConnQMgr=\"QMT\" backout successful.",
      "I038 Test Num=007   Command=Backout completed successfully. ExecutionTime=0.000000.",
  }));
}

TEST_F(UnitOfWorkTest, AFailedCallLeavesItsCodes) {
  auto& commit = Add<CommitBlk>("Off");
  EXPECT_EQ(RunToEnd(ExecuteCommitCmd, commit), -1);
  // Copied now because the backout below writes its own codes over test.last_rc.
  const MQLONG commit_rc = test.last_rc;
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_NE(commit_rc, 0);
  auto& backout = Add<BackoutBlk>("Off");
  EXPECT_EQ(RunToEnd(ExecuteBackoutCmd, backout), -1);
  EXPECT_EQ(test.last_cc, 2);
  // The expected line is built from the reason the library really gave, so the test does not
  // depend on one fixed number.
  const std::string rc = std::to_string(commit_rc);
  EXPECT_EQ(LogLines(), (Lines{
      "I044 Test Num=007   Command=Commit. Initialise.",
      "I045 Test Num=007   Command=Commit. Run.",
      "E+++ Test Num=007     ConnQMgr=\"NONE\" commit failed.",
      "E+++ Test Num=007     MQCMIT CC=2 RC=" + rc + ".",
      "E051 Test Num=007   Command=Commit failed. ExecutionTime=0.000000.",
      "I044 Test Num=007   Command=Backout. Initialise.",
      "I045 Test Num=007   Command=Backout. Run.",
      "E+++ Test Num=007     ConnQMgr=\"NONE\" backout failed.",  // a failed backout has no codes line
      "E051 Test Num=007   Command=Backout failed. ExecutionTime=0.000000.",
  }));
}

TEST_F(UnitOfWorkTest, ABackoutFailureBeforeAnIfOnTheCodesCompletes) {
  auto& backout = Add<BackoutBlk>("Off");
  auto if_start = std::make_unique<IfStartBlk>();
  // The flag alone marks the If as one that reads the codes. It needs no condition text, since the
  // If itself is never run here.
  if_start->uses_last_rc = true;
  AppendCommand(test.commands, std::move(if_start));
  // The result is 0 although MQBACK failed; the failure shows only in the codes that are left for
  // the If.
  EXPECT_EQ(RunToEnd(ExecuteBackoutCmd, backout), 0);
  EXPECT_EQ(backout.state, CMD_DONE);
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_NE(test.last_rc, 0);
}

TEST_F(UnitOfWorkTest, TheReasonCodeListsApplyToTheCall) {
  // The lists match on a reason code, so one direct call first finds out which reason handle 0
  // produces.
  MQLONG reason = 0;
  {
    MQLONG cc = 0;
    MQCMIT(0, &cc, &reason);  // the reason of a call on the bypassed connection
  }
  ASSERT_NE(reason, 0);
  struct Case {
    std::string name;
    int list;  // 0 SuppressRC, 1 ContinueOnRC, 2 BreakOnRC
    // The rc column is the expected test.last_rc: 0 once the reason is suppressed, but the
    // untouched reason for continue and break.
    std::int32_t state, result, rc;
  };
  const Case cases[] = {
      {"suppressed", 0, CMD_DONE, 0, 0},
      {"continue", 1, CMD_CONTINUE, 0, reason},
      {"break", 2, CMD_BREAK, 0, reason},
  };
  for (const Case& c : cases) {
    auto& commit = Add<CommitBlk>("Off");
    // Each row fills one list only, so the outcome can come from no other list.
    ReasonCodeLists& lists = commit.reason_codes;
    (c.list == 0 ? lists.suppressed : c.list == 1 ? lists.continue_on : lists.break_on).Add(reason);
    test.name = "UOW";
    EXPECT_EQ(RunToEnd(ExecuteCommitCmd, commit), c.result) << c.name;
    EXPECT_EQ(commit.state, c.state) << c.name;
    EXPECT_EQ(test.last_rc, c.rc) << c.name;
  }
  // The log runs on over all three rows, so the line is searched for. Only the suppressed row can
  // have written it, as continue and break return before the detail lines.
  const Lines lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "I+++ Test Num=007     ConnQMgr=\"NONE\" commit successful."),
            lines.end())
      << "a suppressed code counts as success";
}

// One step is enough: the lookup fails in Initialise, so no MQ call is made and the codes are the
// harness's own 2/9980.
TEST_F(UnitOfWorkTest, AnUnknownConnectionFailsAtInitialisation) {
  auto& commit = Add<CommitBlk>("Nowhere");
  EXPECT_EQ(ExecuteCommitCmd(mcb, test, commit), -1);
  EXPECT_EQ(commit.state, CMD_FAILED);
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, 9980);
  EXPECT_EQ(LogLines().back(), "E194 Unable to find a Connection definition with Name=\"Nowhere\".");
}

TEST_F(UnitOfWorkTest, AStateTheStepDoesNotKnowIsALogicError) {
  auto& backout = Add<BackoutBlk>();
  // Neither handler belongs to this state, so the step reports the logic error under its own name
  // and marks the whole run as failed.
  backout.state = CMD_BUILT;
  EXPECT_EQ(ExecuteBackoutCmd(mcb, test, backout), -1);
  EXPECT_EQ(test.last_rc, 9970);
  EXPECT_TRUE(mcb.Failed());
  EXPECT_EQ(LogLines().back(), "E069 Test Num=007     ExecuteBackoutCmd logic error.");
}

}  // namespace
}  // namespace korvane
