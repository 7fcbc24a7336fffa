// Covered by open_queue_test.cc.
#include "harness/mq/open_queue.h"

#include <new>

#include "harness/commands/message_commands.h"
#include "harness/core/alloc_failure.h"
#include "harness/core/connection_def_blk.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"
#include "harness/mq/mqi_fields.h"
#include "harness/run/step_protocol.h"
#include "harness/values/resolve.h"

namespace korvane {
namespace {

/// Reason code of a queue block that cannot be allocated.
constexpr MQLONG kRcQueueBlockAlloc = 9993;
/// Size of the queue block as the allocation message reports it.
constexpr std::size_t kQueueBlockSize = 36;

// The options are distinct bits, so adding them equals combining them with OR: 0x2 + 0x8 + 0x10 +
// 0x20 + 0x2000 = 0x203A.
constexpr MQLONG kFullAccess = MQOO_INPUT_SHARED + MQOO_BROWSE + MQOO_OUTPUT + MQOO_INQUIRE + MQOO_FAIL_IF_QUIESCING;
constexpr MQLONG kOutputOnly = MQOO_OUTPUT + MQOO_FAIL_IF_QUIESCING;

// Identity adds 0x400 and all adds 0x800; the default level adds nothing, leaving the base options
// as they are.
MQLONG ContextOption(ContextLevel level) {
  switch (level) {
    case ContextLevel::kIdentity: return MQOO_SET_IDENTITY_CONTEXT;
    case ContextLevel::kAll: return MQOO_SET_ALL_CONTEXT;
    default: return 0;
  }
}

// A value of another command resolved for comparison only: no resolution lines are written, and the
// test's result is left as it was. A value that cannot be resolved matches nothing.
std::optional<std::string> ResolvedForLookAhead(MCB& mcb, TestInfoBlk& test, const SettingText& text) {
  // ResolveValue may change the test's result, so it is saved here and put back before the return
  // code is looked at, on success and failure alike.
  const std::int32_t result = test.result;
  std::optional<std::string> out;
  const int rc = ResolveValue(mcb, test, out, text.value_or(""), false);
  test.result = result;
  if (rc != 0) return std::nullopt;
  return out.value_or("");
}

// The comparison is exact and case-sensitive. dynamic_q is matched against the pattern the caller
// passed, not the name the queue manager generated, which is what lets a second request with
// "KORV.*" find the first queue.
QueueInfoBlk* FindOpenQueue(QueueList& queues, std::string_view queue, std::string_view target_qmgr,
                            std::string_view dynamic_q, std::string_view conn_qmgr) {
  for (Owned<QueueInfoBlk>& block : queues) {
    if (block && block->targ_q == queue && block->targ_qmgr == target_qmgr && block->dynamic_q == dynamic_q &&
        block->conn_qmgr == conn_qmgr) {
      return block.get();
    }
  }
  return nullptr;
}

}  // namespace

// Looks over the whole command list because the options cannot be widened after the open: a PutMsg
// that runs later must already be counted when the first command opens the queue.
ContextLevel ChooseContextLevel(MCB& mcb, TestInfoBlk& test, std::string_view queue, std::string_view target_qmgr,
                                std::string_view connection_name) {
  ContextLevel level = ContextLevel::kDefault;
  for (const std::unique_ptr<CommandBlk>& command : test.commands) {
    const auto* put = dynamic_cast<const PutMsgBlk*>(command.get());
    // Commands that set no context are dropped before anything is resolved, as they could not
    // raise the level.
    if (put == nullptr || (!put->set_identity_context && !put->set_all_context)) continue;
    const std::optional<std::string> q = ResolvedForLookAhead(mcb, test, put->q);
    const std::optional<std::string> qmgr = ResolvedForLookAhead(mcb, test, put->qmgr);
    const std::optional<std::string> conn = ResolvedForLookAhead(mcb, test, put->connection);
    // The connection is matched by its name here, while FindOpenQueue matches blocks by the
    // connection's queue manager.
    if (!q || !qmgr || !conn || *q != queue || *qmgr != target_qmgr || *conn != connection_name) continue;
    // Identity never lowers a level that is already all, and the all test comes second, so a
    // PutMsg with both flags counts as all and the order of commands does not matter.
    if (put->set_identity_context && level != ContextLevel::kAll) level = ContextLevel::kIdentity;
    if (put->set_all_context) level = ContextLevel::kAll;
  }
  return level;
}

// The level is ignored for an output-only open: level all gives 0x2010 here but 0x2810 from
// OutputOnlyOptions.
MQLONG OpenOptions(ContextLevel level, bool output_only) {
  if (output_only) return kOutputOnly;
  return kFullAccess + ContextOption(level);
}

MQLONG OutputOnlyOptions(ContextLevel level) { return kOutputOnly + ContextOption(level); }

QueueInfoBlk* OpenQueue(MCB& mcb, TestInfoBlk& test, const ConnectionDefBlk& connection, QueueList& queues,
                        const SettingText& queue, const SettingText& target_qmgr,
                        std::string_view dynamic_q, bool output_only) {
  // Both optionals are dereferenced below, so they must be present. An empty target queue manager
  // is allowed; an empty queue name is not.
  if (!queue || !target_qmgr || queue->empty()) {
    SetTestCCRC(test, MQCC_FAILED, MQRC_UNKNOWN_OBJECT_NAME);
    return nullptr;
  }
  // The search comes before the context level is chosen, so a reused block costs no scan of the
  // commands and keeps its original options.
  if (QueueInfoBlk* open = FindOpenQueue(queues, *queue, *target_qmgr, dynamic_q, connection.qmgr)) return open;

  const ContextLevel level = ChooseContextLevel(mcb, test, *queue, *target_qmgr, connection.name);
  MQOD od = {MQOD_DEFAULT};
  od.Version = MQOD_VERSION_3;
  od.ObjectType = MQOT_Q;
  SetMqField(od.ObjectName, *queue);
  SetMqField(od.ObjectQMgrName, *target_qmgr);
  // Without a pattern the field keeps the value from MQOD_DEFAULT.
  if (!dynamic_q.empty()) SetMqField(od.DynamicQName, dynamic_q);

  MQHOBJ hobj = MQHO_UNUSABLE_HOBJ;
  MQLONG cc = 0;
  MQLONG rc = 0;
  MQOPEN(connection.hconn, &od, OpenOptions(level, output_only), &hobj, &cc, &rc);
  // Just these three reasons lead to a second attempt; any other failure is final. The retry
  // overwrites cc and rc, so the log and the test get the codes of the second MQOPEN. An unknown
  // queue therefore makes two calls and is reported once.
  if (rc == MQRC_OPTION_NOT_VALID_FOR_TYPE || rc == MQRC_UNKNOWN_OBJECT_NAME ||
      rc == MQRC_OBJECT_IN_USE) {
    // A queue that can only be put to (a remote queue, or one another application holds for
    // exclusive input): open it for output alone, with the same context.
    MQOPEN(connection.hconn, &od, OutputOnlyOptions(level), &hobj, &cc, &rc);
    if (rc != MQRC_NONE) {
      LogMsg(mcb, 55, test.number, *queue, *target_qmgr, connection.qmgr, cc, rc);
      SetTestCCRC(test, cc, rc);
      return nullptr;
    }
    // The open succeeded with fewer rights, so this is a warning and the block is still created.
    // As on the other successful paths, the test's completion and reason codes are left alone.
    LogMsg(mcb, 123, test.number, *queue, *target_qmgr, connection.qmgr, cc, rc);
  } else if (rc != MQRC_NONE) {
    if (dynamic_q.empty()) {
      LogMsg(mcb, 55, test.number, *queue, *target_qmgr, connection.qmgr, cc, rc);
    } else {
      LogMsg(mcb, 250, test.number, *queue, *target_qmgr, dynamic_q, connection.qmgr, cc, rc);
    }
    SetTestCCRC(test, cc, rc);
    return nullptr;
  } else if (dynamic_q.empty()) {
    LogMsg(mcb, 54, test.number, *queue, *target_qmgr, connection.qmgr, cc, rc);
  } else {
    LogMsg(mcb, 249, test.number, *queue, *target_qmgr, dynamic_q, connection.qmgr, cc, rc);
  }

  try {
    Owned<QueueInfoBlk> block = MakeOwned<QueueInfoBlk>();
    block->targ_q = *queue;
    block->targ_qmgr = *target_qmgr;
    block->dynamic_q = std::string(dynamic_q);
    block->conn_qmgr = connection.qmgr;
    // For a model queue MQOPEN replaces ObjectName with the name of the dynamic queue it created,
    // so this must be read after the open; targ_q keeps the name that was asked for.
    block->resolved_name = TrimmedMqField(od.ObjectName);
    block->hconn = connection.hconn;
    block->hobj = hobj;
    // Blocks are appended in opening order, which is also the order in which CloseTestQueues
    // closes them.
    queues.push_back(std::move(block));
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, kQueueBlockSize, "QueueInfoBlk", __LINE__, __FILE__, AllocReport::kLog);
    SetTestCCRC(test, kCcHarnessFailure, kRcQueueBlockAlloc);
    return nullptr;
  }
  // The list owns the block; the caller gets a borrowed pointer that must not be used after the
  // test's queues are closed.
  return queues.back().get();
}

}  // namespace korvane
