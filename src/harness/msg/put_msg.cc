// Covered by put_msg_test.cc and the msg_* end-to-end cases.
#include "harness/msg/put_msg.h"

#include <cmqc.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "harness/commands/message_commands.h"
#include "harness/commands/control_flow_commands.h"
#include "harness/core/alloc_failure.h"
#include "harness/core/command_counters.h"
#include "harness/core/connection_def_blk.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/results/results_recorder.h"
#include "harness/mq/mq_step_common.h"
#include "harness/mq/open_queue.h"
#include "harness/mqmd/cmq_value.h"
#include "harness/mqmd/identifier_text.h"
#include "harness/mqmd/mqmd_builder.h"
#include "harness/mqmd/mqmd_store.h"
#include "harness/mqmd/rfh2_header.h"
#include "harness/msg/interval_stamp.h"
#include "harness/msg/loop_pass.h"
#include "harness/msg/message_details.h"
#include "harness/msg/message_links.h"
#include "harness/msg/put_msg_run.h"
#include "harness/run/reason_codes.h"
#include "harness/run/step_protocol.h"
#include "harness/timing/message_rate.h"
#include "harness/values/builtins.h"
#include "harness/values/find_or_create.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

constexpr std::string_view kStepName = "ExecutePutMsgCmd";
constexpr std::string_view kDisplay = "PutMsg";
constexpr CountedCommand kPut = CountedCommand::kPutMsg;
// LastRC when no area can be had for the RFH2 header and the data joined into one message.
constexpr std::int32_t kRcJoinedBuffer = 9991;
constexpr std::int32_t kRcDataVarNotFound = kRcConnectionNotFound;  // the same 9980

// These two apply when the PMO options text is empty. 0x2004 puts outside a unit of work; 0x2002
// puts inside one, where the message becomes visible at the commit. The 0x2000 bit in both makes
// MQPUT fail while the queue manager is quiescing.
constexpr MQLONG kDefaultNoSyncpoint = MQPMO_NO_SYNCPOINT + MQPMO_FAIL_IF_QUIESCING;
constexpr MQLONG kDefaultSyncpoint = MQPMO_SYNCPOINT + MQPMO_FAIL_IF_QUIESCING;

std::int32_t Fail(MCB& mcb, TestInfoBlk& test, PutMsgBlk& blk, std::int32_t rc) {
  return FailWithReason(mcb, test, blk, kPut, rc);
}

// Works in a fixed order and returns at the first failure, so the code reported belongs to the
// earliest problem. CMD_RUN is set at the very end, when run.conn and run.queue are both filled;
// Run relies on that and uses them without a null check.
std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, PutMsgBlk& blk) {
  PutMsgRun& run = StartInitialise<PutMsgRun>(mcb, test, blk, kDisplay, kPut);

  // Buffer is resolved even when DataVar supplies the data, so a Buffer text that cannot be
  // resolved fails the command either way.
  std::optional<std::string> buffer = ResolveCommandValue(mcb, test, blk.buffer);
  if (!buffer) return Fail(mcb, test, blk, kRcUnresolved);
  if (!blk.data_var) {
    run.buffer_name = *buffer;
    run.buffer = FindBuffer(test.buffers, run.buffer_name);
    if (run.buffer == nullptr) {
      ErrorDetail(mcb, test, "Unable to locate/allocate Buffer=" + run.buffer_name);
      return Fail(mcb, test, blk, kRcBufferNotFound);
    }
  } else {
    run.data_var = ResolveCommandValue(mcb, test, blk.data_var);
    if (!run.data_var) return Fail(mcb, test, blk, kRcUnresolved);
    // The variable is kept, not its text, so Run sends the value it holds at the time of the put.
    run.data_source = FindTestVariable(mcb, test, *run.data_var);
    if (run.data_source == nullptr) {
      LogMsg(mcb, 184, test.number, *run.data_var);
      return Fail(mcb, test, blk, kRcDataVarNotFound);
    }
    run.buffer_name = kTempDataVarBuffer;
  }

  std::optional<std::string> q = ResolveCommandValue(mcb, test, blk.q);
  std::optional<std::string> qmgr = q ? ResolveCommandValue(mcb, test, blk.qmgr) : std::nullopt;
  // The chain stops at the first text that cannot be resolved, and the command then fails before
  // test.last_queue and test.last_qmgr are changed.
  if (!q || !qmgr || !ResolveOverride(mcb, test, blk.msg_id, run.msg_id) ||
      !ResolveOverride(mcb, test, blk.correl_id, run.correl_id) ||
      !ResolveOverride(mcb, test, blk.group_id, run.group_id) ||
      !ResolveOverride(mcb, test, blk.msg_seq_number, run.msg_seq_number) ||
      !ResolveOverride(mcb, test, blk.format, run.format)) {
    return Fail(mcb, test, blk, kRcUnresolved);
  }
  run.q = *q;
  run.qmgr = *qmgr;
  // Set ahead of the open, so that after a failed open they name the queue that was tried.
  test.last_queue = run.q;
  test.last_qmgr = run.qmgr;

  if (!ResolveLinkNames(mcb, test, blk, run)) return Fail(mcb, test, blk, kRcUnresolved);
  // The result is passed on as it stands, since a following If may have turned the failure of the
  // open.
  if (auto failed = OpenLinkedQueue(mcb, test, blk, run, kPut, run.qmgr)) return *failed;
  SetTestCCRC(test, 0, 0);
  blk.state = CMD_RUN;
  return 0;
}

// The three forms exclude each other: the syncpoint and context flags count only when the text is
// empty. With syncpoint off and identity context on, 0x2004 | 0x400 gives 0x2404.
MQLONG PutOptions(MCB& mcb, TestInfoBlk& test, const PutMsgBlk& blk) {
  const std::string& text = blk.pmo_options.value_or("");
  if (text.empty()) {
    MQLONG options = blk.syncpoint ? kDefaultSyncpoint : kDefaultNoSyncpoint;
    if (blk.set_identity_context) options |= MQPMO_SET_IDENTITY_CONTEXT;
    if (blk.set_all_context) options |= MQPMO_SET_ALL_CONTEXT;
    return options;
  }
  // The two characters of the 0x prefix are cut off and the number is used as written, with no
  // default bits added: 0x2044 stays 0x2044.
  if (IsHexText(text)) return HexDigitsToNumber(std::string_view(text).substr(2));
  MQLONG options = 0;
  ResolveCmqValue(mcb, &test, options, 0, text, CmqFamily::kMqpmo);
  return options;
}

// The message data: the buffer's bytes, or the DataVar variable's value text.
struct PutData {
  // Points into the storage of the buffer or variable and owns nothing, so that storage must stay
  // unchanged until the last use in Run.
  const unsigned char* bytes = nullptr;
  // Serves the detail lines; the length that is sent comes from data_len.
  std::int32_t buff_len = 0;
  std::int32_t data_len = 0;
};

// A DataVar variable takes precedence over the buffer. Its text has no spare area, so both lengths
// are the text's size.
PutData DataOf(const PutMsgRun& run) {
  if (run.data_source != nullptr) {
    const std::string* value = run.data_source->value ? &*run.data_source->value : nullptr;
    // Static, because the returned pointer must outlive this call when the variable has no value.
    static const std::string kEmpty;
    const std::string& text = value != nullptr ? *value : kEmpty;
    // Capped before the cast, so that a longer text cannot turn into a negative length.
    const auto len = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    return {reinterpret_cast<const unsigned char*>(text.data()), len, len};
  }
  // A buffer that has no area yet holds no data: an empty message, never a null data pointer.
  static const unsigned char kNoData[1] = {0};
  if (!run.buffer->HasData()) return {kNoData, 0, 0};
  return {run.buffer->data.get(), run.buffer->buff_len, run.buffer->data_len};
}

// Waits for the message rate; true when the command is to go on and put.
enum class RateOutcome { kPut, kBreak, kFailed };

// Gives kPut at once when no rate is set. When the rate has run its full course it gives kBreak,
// having already set CMD_BREAK and the loop to leave, so the caller has nothing left to do but
// return.
RateOutcome PassMessageRate(MCB& mcb, TestInfoBlk& test, PutMsgBlk& blk) {
  if (!blk.message_rate) return RateOutcome::kPut;
  mcb.no_progress = false;
  switch (PaceMessageRate(mcb, test, *blk.message_rate)) {
    case RateStep::kFailed: return RateOutcome::kFailed;
    case RateStep::kGo: return RateOutcome::kPut;
    case RateStep::kCompleted: break;
  }
  // The next use starts again from From, without waiting for a whole second.
  MessageRateBlk& rate = *blk.message_rate;
  rate.completed = false;
  rate.initialise = true;
  if (blk.loop != nullptr) {
    LogMsg(mcb, 133, test.number, rate.from_value, rate.to_value, rate.incr_value,
           "Ending For/ForEver/ForEach loop Name=", blk.loop->name);
  }
  // With DataVar there is no buffer to empty, hence the null check.
  if (blk.run->buffer != nullptr) blk.run->buffer->data_len = 0;
  test.loop_to_leave = blk.loop;
  mcb.no_progress = false;
  SetTestCCRC(test, 0, 0);
  blk.state = CMD_BREAK;
  return RateOutcome::kBreak;
}

// Overwrites identifiers already built into md, overrides included, so it must run after
// BuildMqmd. The counter is read separately for each stamp, so the two can differ.
void StampInterval(MCB& mcb, const PutMsgBlk& blk, MQMD& md) {
  if (blk.interval_in_msg_id) WriteIntervalStamp(md.MsgId, blk.run->conn->qmgr, mcb.clock->Counter());
  if (blk.interval_in_correl_id) WriteIntervalStamp(md.CorrelId, blk.run->conn->qmgr, mcb.clock->Counter());
}

// Prepares the descriptor and the joined message first, then waits for the rate, so that little
// more than the stamp lies between the end of the wait and MQPUT. The descriptor is stored and the
// message recorded only after a put that counts as successful.
std::int32_t Run(MCB& mcb, TestInfoBlk& test, PutMsgBlk& blk) {
  // CMD_RUN is reached only through the initialisation, which makes the run-time state.
  if (!blk.run) return StepLogicError(mcb, test, blk, kStepName);
  WriteRun(mcb, test, kDisplay);
  PutMsgRun& run = *blk.run;
  const MQLONG options = PutOptions(mcb, test, blk);

  VarInfoBlk* mqmd_var =
      FindOrCreateVariable(mcb, test, VarType::kMqmd, blk.mqmd.value_or(""), run.mqmd, std::nullopt);
  if (mqmd_var == nullptr) return Fail(mcb, test, blk, kRcDependentStep);
  MQMD md = {MQMD_DEFAULT};
  const MqmdOverrides overrides{run.msg_id, run.correl_id, run.group_id, run.msg_seq_number, run.format};
  // The group flags depend on the loop pass: with GroupMode::kAuto in a loop from 1 to 3, passes 1
  // and 2 are marked as in the group and pass 3 also as its last message.
  if (BuildMqmd(mcb, test, mqmd_var->Mqmd(), overrides, md, MqmdBuildMode::kFull, true,
                GroupFlagsFor(blk.group, IsLastLoopPass(test, blk.loop))) != 0) {
    return Fail(mcb, test, blk, kRcDependentStep);
  }

  // Null means that the data goes out without a header; the code below tests this pointer to tell
  // the two cases apart.
  const RFH2InfoBlk* rfh2 = nullptr;
  if (!blk.rfh2_by_default) {
    VarInfoBlk* rfh2_var =
        FindOrCreateVariable(mcb, test, VarType::kRfh2, blk.rfh2.value_or(""), run.rfh2, std::nullopt);
    if (rfh2_var == nullptr) return Fail(mcb, test, blk, kRcDependentStep);
    rfh2 = rfh2_var->Rfh2();
  }

  const PutData data = DataOf(run);
  std::vector<unsigned char> joined;
  // Lengths are summed in 64 bits, so header plus data cannot overflow before the check against
  // INT32_MAX.
  std::int64_t rfh2_len = 0;
  std::int64_t msg_len = data.data_len;
  if (rfh2 != nullptr) {
    rfh2_len = static_cast<std::int64_t>(Rfh2Length(*rfh2));
    msg_len = rfh2_len + data.data_len;
    // Rounds up to a multiple of 16 with 17 to 32 bytes to spare: a 60-byte header and 4 bytes of
    // data make 64, and (64 + 16) / 16 + 1 = 6 blocks give 96.
    const std::int64_t area = ((msg_len + 16) / 16 + 1) * 16;
    bool allocated = area <= INT32_MAX;
    if (allocated) {
      try {
        joined.assign(static_cast<std::size_t>(area), 0);
      } catch (const std::bad_alloc&) {
        allocated = false;
      }
    }
    if (!allocated) {
      ReportAllocFailure(mcb, static_cast<std::size_t>(rfh2_len), "MsgWithRFH2Buffer", __LINE__, __FILE__,
                         AllocReport::kLog);
      return Fail(mcb, test, blk, kRcJoinedBuffer);
    }
    // Needs the finished md, because its Encoding decides the byte order of the header's numbers.
    WriteRfh2(*rfh2, md.Encoding, std::span<unsigned char>(joined.data(), static_cast<std::size_t>(rfh2_len)));
    if (data.data_len > 0) std::memcpy(joined.data() + rfh2_len, data.bytes, static_cast<std::size_t>(data.data_len));
    // The descriptor's format has to name what comes first in the message, which is now the
    // header. The constant fills all eight characters, so no terminator is copied.
    std::memcpy(md.Format, MQFMT_RF_HEADER_2, sizeof md.Format);
  }

  switch (PassMessageRate(mcb, test, blk)) {
    case RateOutcome::kFailed: return Fail(mcb, test, blk, kRcDependentStep);
    // The state is already CMD_BREAK and no message was put, so neither success nor failure is
    // counted here.
    case RateOutcome::kBreak: return 0;
    case RateOutcome::kPut: break;
  }
  StampInterval(mcb, blk, md);

  MQPMO pmo = {MQPMO_DEFAULT};
  pmo.Options = options;
  MQLONG cc = 0;
  MQLONG rc = 0;
  // Without a header the data is sent from where it lies, with no copy.
  const void* message = rfh2 != nullptr ? joined.data() : data.bytes;
  MQPUT(run.queue->hconn, run.queue->hobj, &md, &pmo, static_cast<MQLONG>(msg_len), const_cast<void*>(message),
        &cc, &rc);
  // The joined copy can be large and is given up before the logging. From here on message may
  // point to freed storage, so the lines below read data instead.
  joined.clear();
  joined.shrink_to_fit();

  WriteIdentifierDetails(mcb, test, md);
  switch (ApplyReasonCodeLists(mcb, test, blk, blk, cc, rc)) {
    case ReasonCodeAction::kBreak:
    case ReasonCodeAction::kContinue:
      // Leaving here skips the storing of the descriptor, the built-ins and the recording, even if
      // the message was put.
      if (run.buffer != nullptr) run.buffer->data_len = 0;
      return 0;
    default: break;
  }

  const std::string target = QueueDetail(run.q, run.qmgr, run.conn->qmgr) + " PMO.Options=" + HexWord(options);
  const std::string rfh2_text =
      rfh2 != nullptr ? Rfh2Text(rfh2->folder_count, rfh2->folder_data_length, static_cast<std::int32_t>(rfh2_len))
                      : std::string();
  // Tests the reason and not the completion code, so a warning that the lists let through is
  // handled as a failure too.
  if (rc != MQRC_NONE) {
    ErrorDetail(mcb, test, target + " message put failed");
    ErrorDetail(mcb, test, "MQPUT CC=" + std::to_string(cc) + " RC=" + std::to_string(rc));
    ErrorDetail(mcb, test, BufferText(run.buffer_name, data.buff_len, data.data_len));
    if (rfh2 != nullptr) ErrorDetail(mcb, test, rfh2_text);
    mcb.no_progress = false;
    // Set before the failure is counted, so that a following If on LastRC reads the codes of this
    // MQPUT.
    SetTestCCRC(test, cc, rc);
    return CountFailure(mcb, test, blk, kPut, true);
  }

  // Writes back what MQPUT filled in, such as a generated MsgId, and the next put from this
  // variable starts from it unless an override replaces it.
  if (StoreMqmd(mcb, test, *mqmd_var, md) != 0) return Fail(mcb, test, blk, kRcDependentStep);
  if (!mcb.no_log) {
    InfoDetail(mcb, test, target + " message put successful");
    InfoDetail(mcb, test, BufferText(run.buffer_name, data.buff_len, data.data_len, static_cast<std::int32_t>(msg_len)));
    if (rfh2 != nullptr) InfoDetail(mcb, test, rfh2_text);
    InfoDetail(mcb, test, FormatQuotedData("Data=\"", kQuotedDataArea, data.bytes, data.data_len));
  }
  RefreshMessageBuiltins(mcb, test, md);
  // The header is handed over separately, so the span covers the data alone. The lower bound of 0
  // keeps a negative length from becoming a huge size.
  RecordMessage(mcb, test, true, run.q, run.qmgr.empty() ? run.conn->qmgr : run.qmgr, md, rfh2,
                std::span<const unsigned char>(data.bytes, static_cast<std::size_t>(std::max<std::int64_t>(data.data_len, 0))));
  // The length passed on includes the header: 64 for the 60 and 4 bytes above.
  return CountSuccess(mcb, test, blk, kPut, cc, rc, static_cast<std::int32_t>(msg_len));
}

}  // namespace

// Called once per step; the state that Initialise or Run leaves in the block decides what the next
// call does.
std::int32_t ExecutePutMsgCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<PutMsgBlk>(mcb, test, command, kStepName, Initialise, Run);
}

}  // namespace korvane
