// Covered by unit_of_work_cmd_test.cc and the mq_depth_* end-to-end cases.
#include "harness/mq/unit_of_work_cmd.h"

#include <cmqc.h>

#include <string>

#include "harness/commands/message_commands.h"
#include "harness/core/connection_def_blk.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/mq/mq_step_common.h"
#include "harness/run/reason_codes.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

// What tells Commit from Backout.
struct UnitOfWorkKind {
  // Also goes to WriteInitialise and WriteRun, which write the I044 and I045 lines.
  std::string_view display;    ///< command name in I044, I045, I038 and E051
  std::string_view step_name;  ///< as E069 shows it
  std::string_view done;       ///< "commit" or "backout", in the detail lines
  void (*call)(MQHCONN, PMQLONG, PMQLONG);
  std::string_view call_name;  ///< shown with the codes of a failed call; empty: no codes line
};

// The call name makes a failed commit write a second detail line with CC and RC.
const UnitOfWorkKind kCommit{"Commit", "ExecuteCommitCmd", "commit", MQCMIT, "MQCMIT"};
// A failed backout writes its detail line alone.
const UnitOfWorkKind kBackout{"Backout", "ExecuteBackoutCmd", "backout", MQBACK, ""};

// Stores the connection in the block and moves it on to CMD_RUN. The MQ call itself waits for the
// next visit, when Run takes over.
template <class Blk>
std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, Blk& blk, const UnitOfWorkKind& kind) {
  WriteInitialise(mcb, test, kind.display);
  // Without this, the return for an unresolved name would leave the pointer of an earlier
  // initialisation in the block.
  blk.conn = nullptr;
  const std::optional<std::string> name = ResolveCommandValue(mcb, test, blk.connection);
  if (!name) return FailCommand(mcb, test, blk, kRcUnresolved);
  blk.conn = FindCommandConnection(mcb, *name);
  if (blk.conn == nullptr) return FailCommand(mcb, test, blk, kRcConnectionNotFound);
  SetTestCCRC(test, 0, 0);
  blk.state = CMD_RUN;
  return 0;
}

// Makes the call, then settles the outcome in a fixed order: the reason code lists first, then rc,
// and last the rule for an If that follows.
template <class Blk>
std::int32_t Run(MCB& mcb, TestInfoBlk& test, Blk& blk, const UnitOfWorkKind& kind) {
  if (blk.conn == nullptr) return StepLogicError(mcb, test, blk, kind.step_name);
  WriteRun(mcb, test, kind.display);
  MQLONG cc = 0;
  MQLONG rc = 0;
  kind.call(blk.conn->hconn, &cc, &rc);
  // The lists come before the test of rc because they can change it: a suppressed reason comes
  // back as 0 and takes the success path below. Break and continue return here, so they write no
  // detail line.
  switch (ApplyReasonCodeLists(mcb, test, blk, blk, cc, rc)) {
    case ReasonCodeAction::kBreak:
    case ReasonCodeAction::kContinue: return 0;
    default: break;
  }
  const std::string conn_qmgr = "ConnQMgr=\"" + blk.conn->qmgr + "\" " + std::string(kind.done);
  // Only rc decides, so a call that ends with a warning reason also counts as failed unless a list
  // deals with it.
  if (rc == MQRC_NONE) {
    InfoDetail(mcb, test, conn_qmgr + " successful");
    return CompleteCommand(mcb, test, blk, cc, rc);
  }
  ErrorDetail(mcb, test, conn_qmgr + " failed");
  if (!kind.call_name.empty()) {
    ErrorDetail(mcb, test, std::string(kind.call_name) + " CC=" + std::to_string(cc) + " RC=" + std::to_string(rc));
  }
  return FailRun(mcb, test, blk, cc, rc, std::nullopt, IfFollowsRule(test));
}

std::int32_t InitialiseCommit(MCB& mcb, TestInfoBlk& test, CommitBlk& blk) { return Initialise(mcb, test, blk, kCommit); }
std::int32_t RunCommit(MCB& mcb, TestInfoBlk& test, CommitBlk& blk) { return Run(mcb, test, blk, kCommit); }
std::int32_t InitialiseBackout(MCB& mcb, TestInfoBlk& test, BackoutBlk& blk) {
  return Initialise(mcb, test, blk, kBackout);
}
std::int32_t RunBackout(MCB& mcb, TestInfoBlk& test, BackoutBlk& blk) { return Run(mcb, test, blk, kBackout); }

}  // namespace

// The state of the command selects the handler: CMD_INITIALISE leads to InitialiseCommit and
// CMD_RUN to RunCommit.
std::int32_t ExecuteCommitCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<CommitBlk>(mcb, test, command, kCommit.step_name, InitialiseCommit, RunCommit);
}

std::int32_t ExecuteBackoutCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<BackoutBlk>(mcb, test, command, kBackout.step_name, InitialiseBackout, RunBackout);
}

}  // namespace korvane
