// Covered by mqsc_command_test.cc and the mqsc_* end-to-end cases.
#include "harness/mqsc/mqsc_command.h"

#include <cmqc.h>
#include <cmqcfc.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "harness/commands/control_flow_commands.h"
#include "harness/commands/message_commands.h"
#include "harness/core/alloc_failure.h"
#include "harness/core/connection_def_blk.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/mq/interruptible_get.h"
#include "harness/mq/mq_step_common.h"
#include "harness/mq/mqi_calls.h"
#include "harness/mq/open_queue.h"
#include "harness/mqsc/escape_request.h"
#include "harness/mqsc/mqsc_run.h"
#include "harness/mqsc/pcf_response.h"
#include "harness/mqsc/response_text.h"
#include "harness/msg/message_details.h"
#include "harness/run/reason_codes.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

// Sends one MQSC command to a command server and gathers its answer. Initialise resolves the
// step's values, finds the buffer and connection and opens both queues, leaving all of it in
// blk.run; Run then puts the escape request and gets responses until one is marked as the last.
// The responses are matched by the MsgId that the put returned, so the put must come first. Their
// text goes to the buffer and the log, while their codes are gathered in a LoopOutcome that
// decides how the step ends.
constexpr std::string_view kStepName = "ExecuteMqscCommandCmd";
constexpr std::string_view kDisplay = "MqscCommand";
// Outside a unit of work the request is visible at once; an uncommitted one could not be answered
// while Run waits.
constexpr MQLONG kPutOptions = MQPMO_NO_SYNCPOINT + MQPMO_FAIL_IF_QUIESCING;                                   // 0x2004
// MQGMO_CONVERT asks for the response in the encoding of the MQMD passed in, the native one by
// default, so its integers can be read directly.
constexpr MQLONG kGetOptions = MQGMO_WAIT + MQGMO_NO_SYNCPOINT + MQGMO_FAIL_IF_QUIESCING + MQGMO_CONVERT;  // 0x6005
constexpr MQLONG kRequestExpiry = 600;  // tenths of a second

std::string CommandSuffix(std::string_view text) { return " MqscCommand=" + std::string(text); }

// A queue that does not open ends the step with the same reason code as a missing connection; only
// the detail line tells them apart.
std::int32_t OpenFailed(MCB& mcb, TestInfoBlk& test, MqscCommandBlk& blk, std::string_view detail) {
  ErrorDetail(mcb, test, detail);
  return FailCommand(mcb, test, blk, kRcConnectionNotFound);
}

// Finds or creates the buffer; a new one gets its first area here.
std::int32_t PrepareBuffer(MCB& mcb, TestInfoBlk& test, MqscCommandBlk& blk, MqscRun& run) {
  const std::optional<std::string> name = ResolveCommandValue(mcb, test, blk.buffer);
  if (!name) return FailCommand(mcb, test, blk, kRcUnresolved);
  test.result = 0;
  run.buffer = LocateOrCreateBuffer(mcb, test, *name);
  if (run.buffer == nullptr) {
    return FailWithDetail(mcb, test, blk, kRcBufferNotFound, "Unable to locate/allocate Buffer=" + *name);
  }
  BuffInfoBlk& buffer = *run.buffer;
  // A buffer that already has an area keeps it, with its size and contents unchanged.
  if (buffer.HasData()) return 0;
  buffer.data = AllocateArea(kMqscBuffLen);
  if (!buffer.HasData()) {
    return FailWithDetail(mcb, test, blk, kRcBufferNotFound,
                          "Buffer=" + buffer.name + " BuffLen=" + std::to_string(kMqscBuffLen) + " malloc() failed");
  }
  // The sizes are set only once the area exists, so a failed allocation does not leave a length
  // without memory.
  buffer.buff_len = kMqscBuffLen;
  buffer.data_len = 0;
  InfoDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buffer.buff_len) + " bytes allocated");
  return 0;
}

std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, MqscCommandBlk& blk) {
  WriteInitialise(mcb, test, kDisplay, CommandSuffix(blk.command.value_or("")));
  test.last_data_len = 0;
  if (!blk.run) blk.run = MakeOwned<MqscRun>();
  MqscRun& run = *blk.run;
  // The run object is reused when the step is executed again, so everything from the last time is
  // cleared before new values go in.
  run = MqscRun{};
  if (PrepareBuffer(mcb, test, blk, run) != 0) return -1;

  const std::optional<std::string> connection = ResolveCommandValue(mcb, test, blk.connection);
  // Each value is resolved only if the one before it was, so the first failure empties all that
  // follow and the single check of max_wait covers the whole chain. If q fails, for example, the
  // command text is not resolved at all.
  const std::optional<std::string> q = connection ? ResolveCommandValue(mcb, test, blk.q) : std::nullopt;
  const std::optional<std::string> dynamic_q = q ? ResolveCommandValue(mcb, test, blk.mqsc_reply_dynamic_q) : std::nullopt;
  const std::optional<std::string> command = dynamic_q ? ResolveCommandValue(mcb, test, blk.command) : std::nullopt;
  const std::optional<std::string> max_wait = command ? ResolveCommandValue(mcb, test, blk.cmd_max_wait) : std::nullopt;
  if (!max_wait) return FailCommand(mcb, test, blk, kRcUnresolved);
  run.command = *command;
  run.q = *q;

  run.conn = FindCommandConnection(mcb, *connection);
  if (run.conn == nullptr) return FailCommand(mcb, test, blk, kRcConnectionNotFound);

  const std::optional<std::int32_t> wait = ConvertNumber<std::int32_t>(mcb, test, *max_wait, "CmdMaxWait");
  if (!wait) return FailWithDetail(mcb, test, blk, kRcNotNumeric, "CmdMaxWait=" + *max_wait + " not numeric");
  // Only -1 selects the default wait; any other number is taken as given, in seconds.
  run.wait_seconds = *wait == -1 ? kMqscDefaultWait : *wait;

  run.command_queue = OpenQueue(mcb, test, *run.conn, test.queues, *q, std::string(), {}, true);
  if (run.command_queue == nullptr) return OpenFailed(mcb, test, blk, QueueDetail(*q, "", run.conn->qmgr) + " open failed");

  // The model queue's name is used as it stands in the block, without being resolved like the
  // other values. The name the opened queue really has is in resolved_name, which PutRequest and
  // the gets use.
  run.reply_queue = OpenQueue(mcb, test, *run.conn, test.queues, blk.reply_model_q, std::string(), *dynamic_q, false);
  if (run.reply_queue == nullptr) {
    return OpenFailed(mcb, test, blk,
                      "TargQ=" + Quoted(blk.reply_model_q) + " TargQMgr=\"\" DynamicQ=" + Quoted(*dynamic_q) +
                          " ConnQMgr=" + Quoted(run.conn->qmgr) + " open failed");
  }
  SetTestCCRC(test, 0, 0);
  // Reached only when everything above has worked, so Run can count on the buffer, the connection
  // and both queues.
  blk.state = CMD_RUN;
  return 0;
}

// Puts the escape request; on success `md` holds the MsgId that the queue manager gave it.
bool PutRequest(MCB& mcb, TestInfoBlk& test, MqscCommandBlk& blk, MQMD& md, std::int32_t& result) {
  MqscRun& run = *blk.run;
  std::vector<MQBYTE> area;
  // Worked out before the build so that the failure report can give the size even when no area
  // could be had.
  std::int64_t length = EscapeRequestLength(static_cast<std::int64_t>(run.command.size()));
  try {
    // MQPUT takes its length as a 32-bit MQLONG; a longer request is treated like a failed
    // allocation and takes the same way out.
    if (length > INT32_MAX) throw std::bad_alloc();
    length = BuildEscapeRequest(run.command, area);
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, static_cast<std::size_t>(length), "MqscCommandLocalBuffer", __LINE__, __FILE__,
                       AllocReport::kLog);
    result = FailCommand(mcb, test, blk, kRcMqscAllocation);
    return false;
  }

  md = MQMD{MQMD_DEFAULT};
  md.MsgType = MQMT_REQUEST;
  md.Expiry = kRequestExpiry;
  std::memcpy(md.Format, MQFMT_ADMIN, MQ_FORMAT_LENGTH);
  const std::string& reply_to = run.reply_queue->resolved_name;
  // The default MQMD has this field filled with nulls, so a shorter name ends by itself, and one
  // of the full 48 characters needs no terminator.
  std::memcpy(md.ReplyToQ, reply_to.data(), std::min<std::size_t>(reply_to.size(), MQ_Q_NAME_LENGTH));
  MQPMO pmo = {MQPMO_DEFAULT};
  pmo.Options = kPutOptions;
  MQLONG cc = 0;
  MQLONG rc = 0;
  // Sends only the request's length and not the larger area: 84 of 112 bytes for a 12-character
  // command.
  Mqi().put(run.command_queue->hconn, run.command_queue->hobj, &md, &pmo, static_cast<MQLONG>(length), area.data(), &cc,
        &rc);
  area.clear();
  area.shrink_to_fit();

  const std::string target = "MQPUT-TargQ=" + Quoted(run.q) + " ConnQMgr=" + Quoted(run.conn->qmgr) +
                             " PMO.Options=" + HexWord(kPutOptions);
  // The reason code is tested and not the completion code, so a put that ends with a warning also
  // fails the step.
  if (rc != MQRC_NONE) {
    ErrorDetail(mcb, test, target + " message put failed");
    ErrorDetail(mcb, test, "MQPUT-CC=" + std::to_string(cc) + " RC=" + std::to_string(rc));
    result = FailRun(mcb, test, blk, cc, rc, std::nullopt, IfFollowsRule(test));
    return false;
  }
  WriteIdentifierDetails(mcb, test, md);
  InfoDetail(mcb, test, target + " message put successful");
  return true;
}

// What the responses decided so far.
struct LoopOutcome {
  // The first of the worst codes, after suppression; both stay 0 while every response is MQCC_OK.
  std::int32_t worst_cc = 0;
  std::int32_t worst_rc = 0;
  // At most one of the two becomes true, and only once: after a match, later responses are no
  // longer compared with either list.
  bool broke = false;
  bool continued = false;
  // The codes of the response that matched, as they were before suppression.
  std::int32_t jump_cc = 0;
  std::int32_t jump_rc = 0;
};

// BreakOnRC and ContinueOnRC (until one has matched), then SuppressRC, on one response's codes.
void ApplyResponseCodes(MCB& mcb, TestInfoBlk& test, MqscCommandBlk& blk, LoopOutcome& out, MQLONG& cc, MQLONG& rc) {
  const ReasonCodeLists& lists = blk.reason_codes;
  if (!out.broke && !out.continued) {
    // Break is looked at first, so it wins when a reason code is in both lists.
    const bool leave = MatchReasonCode(lists.break_on, rc);
    if (leave || MatchReasonCode(lists.continue_on, rc)) {
      // Without an enclosing loop, break and continue both mean the end of the test, and the
      // message says so.
      const char* what = blk.loop == nullptr ? "Ending Test Name="
                         : leave             ? "Ending For/ForEver/ForEach loop Name="
                                             : "Continuing For/ForEver/ForEach loop Name=";
      const std::string& name = blk.loop == nullptr ? test.name : blk.loop->name;
      LogMsg(mcb, leave ? 118 : 119, test.number, kDisplay, cc, rc, what, name);
      (leave ? out.broke : out.continued) = true;
      out.jump_cc = cc;
      out.jump_rc = rc;
    }
  }
  // Suppression applies to every response, including the one that has just matched. A code in both
  // the continue and the suppressed list still continues the loop with its own codes, but counts
  // as 0 for the worst result.
  if (MatchReasonCode(lists.suppressed, rc)) {
    LogMsg(mcb, 117, test.number, kDisplay, cc, rc);
    cc = 0;
    rc = 0;
  }
}

// Logs the parameters of one response and appends its strings to the buffer; false when the buffer
// cannot grow.
bool WalkParameters(MCB& mcb, TestInfoBlk& test, BuffInfoBlk& buffer, const MQBYTE* data, std::int64_t length,
                    const PcfHeader& header) {
  // The first parameter starts right behind the header, whose length is taken from the response
  // itself.
  std::int64_t offset = header.struc_length;
  for (MQLONG i = 0; i < header.parameter_count; ++i) {
    char index[16];
    std::snprintf(index, sizeof index, "Parm-%04d", static_cast<int>(i));
    PcfParameter parm;
    if (!ReadPcfParameter(data, length, offset, parm)) {
      // A damaged structure: nothing behind it can be found, so the walk ends here.
      InfoDetail(mcb, test, std::string(index) + " Unhandled parameter Type=" + std::to_string(parm.type) +
                                " StrucLength=" + std::to_string(parm.struc_length));
      // True although the walk stopped early: only a buffer that cannot grow fails the step, and
      // the text already appended is kept.
      return true;
    }
    if (parm.type == MQCFT_INTEGER) {
      if (parm.parameter == MQIACF_ESCAPE_TYPE && parm.value == MQET_MQSC) {
        InfoDetail(mcb, test, std::string(index) + " PCF Integer Parameter=MQIACF_ESCAPE_TYPE Value=MQET_MQSC");
      } else {
        InfoDetail(mcb, test, std::string(index) + " PCF Integer Parameter=" + std::to_string(parm.parameter) +
                                  " Value=" + std::to_string(parm.value));
      }
    } else if (parm.type == MQCFT_STRING) {
      InfoDetail(mcb, test, std::string(index) + " PCF String StringLength=" + std::to_string(parm.string_length));
      // A view into the reply area, limited by the string length because the text need not end in
      // a null.
      const std::string_view text(reinterpret_cast<const char*>(data + parm.string_offset),
                                  static_cast<std::size_t>(parm.string_length));
      if (!AppendResponseText(mcb, test, buffer, text)) return false;
      LogResponseLines(mcb, test, text);
    } else {
      // An unknown type whose structure could be read is only logged; its length is known, so the
      // walk goes on behind it.
      InfoDetail(mcb, test, std::string(index) + " Unhandled parameter Type=" + std::to_string(parm.type) +
                                " StrucLength=" + std::to_string(parm.struc_length));
    }
    offset += parm.struc_length;
  }
  return true;
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, MqscCommandBlk& blk) {
  // Catches a Run without a completed Initialise before any of these pointers is used.
  if (!blk.run || blk.run->reply_queue == nullptr || blk.run->command_queue == nullptr || blk.run->buffer == nullptr) {
    return StepLogicError(mcb, test, blk, kStepName);
  }
  MqscRun& run = *blk.run;
  WriteRun(mcb, test, kDisplay, CommandSuffix(run.command));

  MQMD request = {MQMD_DEFAULT};
  std::int32_t result = 0;
  FlushLogFiles(mcb);  // the command server answers while this waits for its reply
  if (!PutRequest(mcb, test, blk, request, result)) return result;

  // The MCB's reply buffer, sized at start-up with 8 bytes to spare; four nulls go behind a response.
  static MQBYTE no_reply_area[8];
  // Signed arithmetic, so that a buffer of fewer than 8 bytes gives a negative number and not a
  // huge one; the clamp below turns it into a length of 0.
  const std::int64_t spare = static_cast<std::int64_t>(mcb.mqsc_reply.size()) - 8;
  const MQLONG reply_len = static_cast<MQLONG>(std::clamp<std::int64_t>(std::min<std::int64_t>(mcb.mqsc_reply_size, spare), 0, INT32_MAX));
  // With too small a buffer the get still has a valid address to pass, together with the length 0.
  MQBYTE* reply = mcb.mqsc_reply.size() >= 8 ? reinterpret_cast<MQBYTE*>(mcb.mqsc_reply.data()) : no_reply_area;

  MQGMO gmo = {MQGMO_DEFAULT};
  // MatchOptions is a version 2 field and would be ignored in a version 1 structure.
  gmo.Version = MQGMO_VERSION_2;
  gmo.Options = kGetOptions;
  // Multiplied in 64 bits and then limited: 3,000,000 seconds would be 3,000,000,000 milliseconds,
  // more than an MQLONG holds.
  gmo.WaitInterval = static_cast<MQLONG>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(run.wait_seconds) * 1000, INT32_MIN, INT32_MAX));
  gmo.MatchOptions = MQMO_MATCH_CORREL_ID;
  const std::string target = "MQGET-TargQ=" + Quoted(run.reply_queue->resolved_name) +
                             " ConnQMgr=" + Quoted(run.conn->qmgr) + " GMO.Options=" + HexWord(kGetOptions);
  const GetCall call{run.reply_queue->hconn, run.reply_queue->hobj, reply_len, reply, Mqi().get};

  LoopOutcome out;
  // Declared outside the loop because the loop's condition reads it after the body has ended.
  PcfHeader header;
  do {
    // A new MQMD for each get, since MQGET overwrites its fields with those of the message
    // received. The responses carry the request's MsgId as their CorrelId.
    MQMD md = {MQMD_DEFAULT};
    std::memcpy(md.CorrelId, request.MsgId, sizeof md.CorrelId);
    MQLONG data_len = 0;
    MQLONG cc = 0;
    MQLONG rc = 0;
    // A wait in slices, so that an interrupted run does not wait on for a reply that may never come.
    if (InterruptibleGet(call, md, gmo, data_len, cc, rc)) {
      // The run is interrupted: the command has not finished (the test ends incomplete).
      SetTestCCRC(test, cc, rc);
      // Returns 0 without changing blk.state, so the step is neither completed nor failed here.
      return 0;
    }
    // Any reason code ends the step, a wait that ran out included, even when earlier responses
    // have already been handled.
    if (rc != MQRC_NONE) {
      ErrorDetail(mcb, test, target + " message get failed");
      ErrorDetail(mcb, test, "MQGET-CC=" + std::to_string(cc) + " RC=" + std::to_string(rc));
      return FailRun(mcb, test, blk, cc, rc, std::nullopt, false);
    }
    // Keeps the length within the area before it is used as an offset for the nulls; these end at
    // reply_len + 4 at the latest, inside the 8 spare bytes.
    data_len = std::clamp<MQLONG>(data_len, 0, reply_len);
    if (reply != no_reply_area) std::memset(reply + data_len, 0, 4);

    const bool readable = ReadPcfHeader(reply, data_len, header);
    WriteIdentifierDetails(mcb, test, md);
    InfoDetail(mcb, test, target + " message get successful");
    if (!readable) {
      // Without a header nothing of the response can be trusted, and no later one can be matched to
      // it: the response counts as a failed last one.
      ErrorDetail(mcb, test, "PCF-Header not valid: response of " + std::to_string(data_len) +
                                 " bytes, StrucLength=" + std::to_string(header.struc_length));
      // Marking the response as the last one ends the loop, and its failing codes then pass
      // through the same lists as those of a real response.
      header.control = MQCFC_LAST;
      header.comp_code = MQCC_FAILED;
      header.reason = MQRCCF_CFH_LENGTH_ERROR;
      header.parameter_count = 0;
    }
    InfoDetail(mcb, test, std::string("PCF-Header Control=") +
                              (header.control == MQCFC_LAST ? "MQCFC_LAST" : "MQCFC_NOT_LAST") +
                              " CC=" + std::to_string(header.comp_code) + " RC=" + std::to_string(header.reason));

    MQLONG response_cc = header.comp_code;
    MQLONG response_rc = header.reason;
    ApplyResponseCodes(mcb, test, blk, out, response_cc, response_rc);
    // Strictly greater, so the first of equally bad responses is kept: completion codes 1, 2 and 2
    // leave the reason of the second response.
    if (response_cc > out.worst_cc) {
      out.worst_cc = response_cc;
      out.worst_rc = response_rc;
    }
    // The parameters are walked even after a break or continue has matched, and the loop still
    // reads on to the last response, so none of them stays behind on the reply queue.
    if (readable && !WalkParameters(mcb, test, *run.buffer, reply, data_len, header)) {
      return FailCommand(mcb, test, blk, kRcMqscAllocation);
    }
  } while (header.control != MQCFC_LAST);

  InfoDetail(mcb, test, "MqscCommand PCF Maximum(FirstOfTheWorst) CC=" + std::to_string(out.worst_cc) +
                            " RC=" + std::to_string(out.worst_rc));
  mcb.no_progress = false;
  // A matched list outranks the worst code: the step then ends as a break or continue even if a
  // response failed.
  if (out.broke || out.continued) {
    // Null when the step is in no loop.
    test.loop_to_leave = blk.loop;
    SetTestCCRC(test, out.jump_cc, out.jump_rc);
    blk.state = out.broke ? CMD_BREAK : CMD_CONTINUE;
    return 0;
  }
  // With MQCC_OK as the worst, worst_rc is still 0, because a reason is recorded only together
  // with a higher completion code.
  if (out.worst_cc == MQCC_OK) return CompleteCommand(mcb, test, blk, 0, out.worst_rc);
  return FailRun(mcb, test, blk, out.worst_cc, out.worst_rc, std::nullopt, IfFollowsRule(test));
}

}  // namespace

// The two phases share nothing but blk, so all that Initialise resolves and opens reaches Run
// through blk.run.
std::int32_t ExecuteMqscCommandCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<MqscCommandBlk>(mcb, test, command, kStepName, Initialise, Run);
}

}  // namespace korvane
