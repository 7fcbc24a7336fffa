// Covered by wait_depth_cmd_test.cc and the mq_depth_* end-to-end cases.
#include "harness/mq/wait_depth_cmd.h"

#include <cmqc.h>

#include <string>

#include "harness/commands/message_commands.h"
#include "harness/core/connection_def_blk.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/mq/mq_step_common.h"
#include "harness/mq/open_queue.h"
#include "harness/run/reason_codes.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

// Shown in the E069 line of a logic error, while kDisplay is the command name in the ordinary log
// lines.
constexpr std::string_view kStepName = "ExecuteWaitOnMsgDepthCmd";
constexpr std::string_view kDisplay = "WaitOnMsgDepth";

std::string DepthLine(std::int32_t required, MQLONG current) {
  return "Required depth=" + std::to_string(required) + " current depth=" + std::to_string(current);
}

// Needs blk.queue to be set, which is why the failed open in Initialise builds its text from the
// queue name and the connection instead.
std::string Detail(const WaitDepthBlk& blk, std::string_view what) {
  return QueueDetail(blk.queue->targ_q, blk.queue->targ_qmgr, blk.queue->conn_qmgr) + " " + std::string(what);
}

// The order of the checks decides which error is reported when several values are bad. Depth is
// converted only after the open, so a bad depth on an unknown queue shows up as the open failure.
std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, WaitDepthBlk& blk) {
  WriteInitialise(mcb, test, kDisplay);
  blk.conn = nullptr;
  blk.queue = nullptr;
  const std::optional<std::string> connection = ResolveCommandValue(mcb, test, blk.connection);
  // Each value is resolved only if the one before it was, so an empty max_wait stands for a
  // failure of any of the four.
  const std::optional<std::string> q = connection ? ResolveCommandValue(mcb, test, blk.q) : std::nullopt;
  const std::optional<std::string> depth = q ? ResolveCommandValue(mcb, test, blk.depth) : std::nullopt;
  const std::optional<std::string> max_wait = depth ? ResolveCommandValue(mcb, test, blk.cmd_max_wait) : std::nullopt;
  if (!max_wait) return FailCommand(mcb, test, blk, kRcUnresolved);

  const std::optional<std::int32_t> wait = ConvertNumber<std::int32_t>(mcb, test, *max_wait, "CmdMaxWait");
  if (!wait) return FailWithDetail(mcb, test, blk, kRcNotNumeric, "CmdMaxWait=" + *max_wait + " not numeric");
  blk.wait_seconds = *wait == -1 ? kWaitDepthForever : *wait;
  blk.start_time = static_cast<std::int64_t>(mcb.clock->Now());
  // A start at 1000 with a wait of 60 gives 1060. With a wait of 0 the limit is the start itself,
  // which still leaves one inquiry.
  blk.give_up_time = blk.start_time + blk.wait_seconds;
  // Makes the first waiting visit report at once.
  blk.next_report_time = blk.start_time;

  // Set before the connection and the queue are tried, so the name is there even when either of
  // them fails.
  test.last_queue = *q;
  test.last_qmgr.clear();

  blk.conn = FindCommandConnection(mcb, *connection);
  if (blk.conn == nullptr) return FailCommand(mcb, test, blk, kRcConnectionNotFound);

  // The entry belongs to the test's cache, not to this block: a second command on the same queue
  // gets the same pointer.
  blk.queue = OpenQueue(mcb, test, *blk.conn, test.queues, *q, std::string(), {}, false);
  if (blk.queue == nullptr) {
    ErrorDetail(mcb, test, QueueDetail(*q, "", blk.conn->qmgr) + " open failed");
    return FailRun(mcb, test, blk, test.last_cc, test.last_rc, std::nullopt, IfFollowsRule(test));
  }

  const std::optional<std::int32_t> required = ConvertNumber<std::int32_t>(mcb, test, *depth, "Depth");
  if (!required) return FailWithDetail(mcb, test, blk, kRcNotNumeric, "Queue depth=" + *depth + " not numeric");
  blk.required_depth = *required;
  InfoDetail(mcb, test, "Queue depth=" + std::to_string(blk.required_depth));

  SetTestCCRC(test, 0, 0);
  blk.state = CMD_RUN;
  return 0;
}

// The depth is checked before the time, so a depth reached on the very visit at which the wait
// runs out still completes the command.
std::int32_t Run(MCB& mcb, TestInfoBlk& test, WaitDepthBlk& blk) {
  if (blk.queue == nullptr) return StepLogicError(mcb, test, blk, kStepName);
  const std::int64_t now = static_cast<std::int64_t>(mcb.clock->Now());
  // Allowed wait and seconds used so far: "60:5" is five seconds into a wait of 60.
  const std::string suffix =
      " MaxWait=" + std::to_string(blk.wait_seconds) + ":" + std::to_string(now - blk.start_time);

  MQLONG selector = MQIA_CURRENT_Q_DEPTH;
  MQLONG current = 0;
  MQLONG cc = 0;
  MQLONG rc = 0;
  MQINQ(blk.queue->hconn, blk.queue->hobj, 1, &selector, 1, &current, 0, nullptr, &cc, &rc);
  if (rc != MQRC_NONE) {
    // Written in each branch rather than once at the top, so that a quiet poll leaves no line in
    // the log.
    WriteRun(mcb, test, kDisplay, suffix);
    ErrorDetail(mcb, test, Detail(blk, "queue depth inquiry failed"));
    ErrorDetail(mcb, test, "MQINQ CC=" + std::to_string(cc) + " RC=" + std::to_string(rc));
    return FailRun(mcb, test, blk, cc, rc, std::nullopt, IfFollowsRule(test));
  }
  if (current >= blk.required_depth) {
    WriteRun(mcb, test, kDisplay, suffix);
    InfoDetail(mcb, test, Detail(blk, "queue depth reached"));
    InfoDetail(mcb, test, DepthLine(blk.required_depth, current));
    return CompleteCommand(mcb, test, blk, 0, 0);
  }
  // With a start at 1000 and a wait of 2, visits at 1000 and 1001 go on waiting and the one at
  // 1002 fails.
  if (now < blk.give_up_time) {
    if (now >= blk.next_report_time) {
      WriteRun(mcb, test, kDisplay, suffix);
      InfoDetail(mcb, test, Detail(blk, "waiting on queue depth"));
      InfoDetail(mcb, test, DepthLine(blk.required_depth, current));
      // Counted from this visit, not from the time the report was due, so a late visit moves the
      // later reports too. Without a control block the interval is 0 and every waiting visit
      // reports.
      blk.next_report_time = now + (mcb.control ? mcb.control->next_log_msg_interval : 0);
    }
    SetTestCCRC(test, 0, 0);
    return 0;  // still waiting: the no-progress flag stays as it is
  }
  WriteRun(mcb, test, kDisplay, suffix);
  ErrorDetail(mcb, test, Detail(blk, "queue depth not reached"));
  ErrorDetail(mcb, test, "MaxWait interval=" + std::to_string(blk.wait_seconds) + " expired");
  // No MQ call has failed here, so the codes are the harness's own.
  return FailRun(mcb, test, blk, kCcHarnessFailure, kRcDependentStep, std::nullopt, IfFollowsRule(test));
}

}  // namespace

std::int32_t ExecuteWaitOnMsgDepthCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<WaitDepthBlk>(mcb, test, command, kStepName, Initialise, Run);
}

}  // namespace korvane
