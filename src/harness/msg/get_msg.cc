// Covered by get_msg_test.cc and the msg_* end-to-end cases.
#include "harness/msg/get_msg.h"

#include <cmqc.h>

#include <algorithm>
#include <optional>
#include <string>

#include "harness/commands/message_commands.h"
#include "harness/core/command_counters.h"
#include "harness/core/connection_def_blk.h"
#include "harness/core/control_info_blk.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/mq/interruptible_get.h"
#include "harness/mq/mq_step_common.h"
#include "harness/mq/open_queue.h"
#include "harness/mqmd/cmq_value.h"
#include "harness/mqmd/identifier_text.h"
#include "harness/mqmd/mqmd_builder.h"
#include "harness/msg/get_msg_received.h"
#include "harness/msg/get_msg_run.h"
#include "harness/msg/loop_pass.h"
#include "harness/msg/message_details.h"
#include "harness/msg/message_links.h"
#include "harness/msg/received_headers.h"
#include "harness/run/reason_codes.h"
#include "harness/run/step_protocol.h"
#include "harness/values/find_or_create.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Gets or browses one message per command in two phases handed to DispatchStep. Initialise
// resolves the buffer, queue, waits and overrides, opens the queue and leaves the results in the
// command's GetMsgRun; Run reads them on each visit, builds a fresh descriptor and options, and
// makes the MQGET. On an empty queue Run may return 0 without counting an outcome, which leaves
// the state at CMD_RUN for another visit. A message that arrived goes through TakeReceivedMessage
// before success is counted.
constexpr std::string_view kStepName = "ExecuteGetMsgCmd";
constexpr std::string_view kDisplay = "GetMsg";
constexpr CountedCommand kGet = CountedCommand::kGetMsg;
constexpr std::int32_t kRcNoGrowth = 9991;
// Given as CmdMaxWait, this selects the test's own limit from the control block.
constexpr std::int32_t kUseTestMaxWait = -1;

constexpr MQLONG kDefaultNoSyncpoint = MQGMO_NO_SYNCPOINT + MQGMO_FAIL_IF_QUIESCING;
constexpr MQLONG kDefaultSyncpoint = MQGMO_SYNCPOINT + MQGMO_FAIL_IF_QUIESCING;

std::int32_t Fail(MCB& mcb, TestInfoBlk& test, GetMsgBlk& blk, std::int32_t rc) {
  return FailWithReason(mcb, test, blk, kGet, rc);
}

// The buffer's first area: 32732 usable bytes (and the 8 that keep the data null-terminated).
bool GiveFirstArea(MCB& mcb, TestInfoBlk& test, BuffInfoBlk& buffer) {
  // A buffer that already has an area keeps it, whatever its size, along with its data.
  if (buffer.HasData()) return true;
  buffer.data = AllocateArea(kGetMsgBuffLen);
  if (!buffer.data) {
    ErrorDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(kGetMsgBuffLen) + " malloc() failed.");
    return false;
  }
  buffer.buff_len = kGetMsgBuffLen;
  buffer.data_len = 0;
  InfoDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buffer.buff_len) + " bytes allocated");
  return true;
}

// A wait text as a strict integer; none after the detail line "<what>=<text> not numeric".
std::optional<std::int32_t> WaitValue(MCB& mcb, TestInfoBlk& test, const std::string& text, std::string_view what) {
  std::optional<std::int32_t> value = ConvertNumber<std::int32_t>(mcb, test, text, what);
  if (!value) ErrorDetail(mcb, test, std::string(what) + "=" + text + " not numeric");
  return value;
}

// CMD_RUN is set only after the queue is open, so each earlier return is a failure and Run can
// rely on GetMsgRun being filled.
std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, GetMsgBlk& blk) {
  GetMsgRun& run = StartInitialise<GetMsgRun>(mcb, test, blk, kDisplay, kGet);

  std::optional<std::string> buffer = ResolveCommandValue(mcb, test, blk.buffer);
  if (!buffer) return Fail(mcb, test, blk, kRcUnresolved);
  run.buffer_name = *buffer;
  run.buffer = LocateOrCreateBuffer(mcb, test, run.buffer_name);
  if (run.buffer == nullptr) {
    ErrorDetail(mcb, test, "Unable to locate/allocate Buffer=" + run.buffer_name);
    return Fail(mcb, test, blk, kRcBufferNotFound);
  }
  if (!GiveFirstArea(mcb, test, *run.buffer)) return Fail(mcb, test, blk, kRcBufferNotFound);

  std::optional<std::string> q = ResolveCommandValue(mcb, test, blk.q);
  // Each text is resolved only if the one before it was, so a value in gmo_wait proves that q and
  // max_wait hold values too; the dereferences below depend on that.
  std::optional<std::string> max_wait = q ? ResolveCommandValue(mcb, test, blk.cmd_max_wait) : std::nullopt;
  std::optional<std::string> gmo_wait = max_wait ? ResolveCommandValue(mcb, test, blk.gmo_wait) : std::nullopt;
  if (!gmo_wait || !ResolveOverride(mcb, test, blk.msg_id, run.msg_id) ||
      !ResolveOverride(mcb, test, blk.correl_id, run.correl_id) ||
      !ResolveOverride(mcb, test, blk.group_id, run.group_id) ||
      !ResolveOverride(mcb, test, blk.msg_seq_number, run.msg_seq_number)) {
    return Fail(mcb, test, blk, kRcUnresolved);
  }
  run.q = *q;

  std::optional<std::int32_t> max_wait_value = WaitValue(mcb, test, *max_wait, "CmdMaxWait");
  if (!max_wait_value) return Fail(mcb, test, blk, kRcNotNumeric);
  run.cmd_max_wait = *max_wait_value == kUseTestMaxWait ? mcb.control->test_max_wait : *max_wait_value;
  run.start = mcb.clock->Now();
  // Counted in seconds: started at 1000 with a wait of 30, the command gives up at 1030. Setting
  // next_report to the start lets the first empty get be reported at once.
  run.give_up = run.start + run.cmd_max_wait;
  run.next_report = run.start;
  std::optional<std::int32_t> gmo_wait_value = WaitValue(mcb, test, *gmo_wait, "GmoWait");
  if (!gmo_wait_value) return Fail(mcb, test, blk, kRcNotNumeric);
  run.gmo_wait = *gmo_wait_value;

  if (!ResolveLinkNames(mcb, test, blk, run)) return Fail(mcb, test, blk, kRcUnresolved);

  test.last_queue = run.q;
  test.last_qmgr.clear();
  if (auto failed = OpenLinkedQueue(mcb, test, blk, run, kGet, std::string())) return *failed;
  run.announced = false;
  SetTestCCRC(test, 0, 0);
  blk.state = CMD_RUN;
  return 0;
}

// Text given for the options replaces the defaults entirely, so syncpoint and convert count only
// when it is empty. A hexadecimal text is taken as the number itself; other text is resolved as
// MQGMO names.
MQLONG GetOptions(MCB& mcb, TestInfoBlk& test, const GetMsgBlk& blk) {
  const std::string& text = blk.gmo_options.value_or("");
  MQLONG options = 0;
  if (text.empty()) {
    options = blk.syncpoint ? kDefaultSyncpoint : kDefaultNoSyncpoint;
    if (blk.convert) options |= MQGMO_CONVERT;
  } else if (IsHexText(text)) {
    options = HexDigitsToNumber(std::string_view(text).substr(2));
  } else {
    ResolveCmqValue(mcb, &test, options, 0, text, CmqFamily::kMqgmo);
  }
  return options;
}

// One visit of CMD_RUN: I045 is written at most once per visit, before its first detail line.
class Visit {
 public:
  // Reads the clock once, so the time comparisons of a visit use the same moment. The command's
  // first visit announces itself here; later ones stay silent until Announce is called, which
  // keeps a polling command from filling the log.
  Visit(MCB& mcb, TestInfoBlk& test, GetMsgBlk& blk)
      : mcb_(mcb), test_(test), run_(*blk.run), now_(mcb.clock->Now()) {
    first_ = !run_.announced;
    run_.visit_announced = false;
    if (first_) {
      Announce();
      run_.announced = true;
    }
  }
  void Announce() {
    if (run_.visit_announced) return;
    const std::string suffix =
        " MaxWait=" + std::to_string(run_.cmd_max_wait) + ":" + std::to_string(static_cast<long long>(now_ - run_.start));
    WriteRun(mcb_, test_, kDisplay, suffix);
    run_.visit_announced = true;
  }
  bool first() const { return first_; }
  std::time_t now() const { return now_; }

 private:
  MCB& mcb_;
  TestInfoBlk& test_;
  GetMsgRun& run_;
  std::time_t now_;
  bool first_ = false;
};

// Grows the buffer for a message of `needed` bytes: ((needed / 1024) + 1) × 1024 usable bytes.
bool GrowForMessage(MCB& mcb, TestInfoBlk& test, BuffInfoBlk& buffer, std::int32_t needed) {
  // The old area is released before the new one is requested, so the two never exist together, but
  // its contents are gone even if the allocation fails.
  buffer.data.reset();
  InfoDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buffer.buff_len) + " bytes freed");
  buffer.data_len = 0;
  // Computed in 64 bits because rounding up a length near the 32-bit limit would overflow. A need
  // of 40000 gives 39 + 1 blocks, or 40960 bytes; an exact 2048 gives 3072.
  const std::int64_t grown = (static_cast<std::int64_t>(needed) / 1024 + 1) * 1024;
  buffer.buff_len = static_cast<std::int32_t>(std::min<std::int64_t>(grown, kMaxBuffLen));
  buffer.data = AllocateArea(buffer.buff_len);
  if (!buffer.data) {
    ErrorDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buffer.buff_len) + " malloc() failed.");
    buffer.buff_len = 0;
    return false;
  }
  InfoDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buffer.buff_len) + " bytes allocated");
  return true;
}

// Makes one attempt and sorts its outcome in a fixed order: truncation, the command's reason code
// lists, the empty queue, any other reason, and last the message itself. A code listed by the
// command is therefore handled before the general failure paths see it.
std::int32_t Run(MCB& mcb, TestInfoBlk& test, GetMsgBlk& blk) {
  // CMD_RUN is reached only through the initialisation, which makes the run-time state.
  if (!blk.run) return StepLogicError(mcb, test, blk, kStepName);
  GetMsgRun& run = *blk.run;
  Visit visit(mcb, test, blk);

  VarInfoBlk* mqmd_var =
      FindOrCreateVariable(mcb, test, VarType::kMqmd, blk.mqmd.value_or(""), run.mqmd, std::nullopt);
  if (mqmd_var == nullptr) return Fail(mcb, test, blk, kRcDependentStep);
  const MqmdOverrides overrides{run.msg_id, run.correl_id, run.group_id, std::nullopt, std::nullopt};
  // MQGET writes into the descriptor, so it is built anew on each visit; otherwise identifiers
  // returned by one get could become the selection of the next.
  MQMD md = {MQMD_DEFAULT};
  if (BuildMqmd(mcb, test, mqmd_var->Mqmd(), overrides, md, MqmdBuildMode::kGet, visit.first()) != 0) {
    return Fail(mcb, test, blk, kRcDependentStep);
  }

  MQGMO gmo = {MQGMO_DEFAULT};
  gmo.Options = GetOptions(mcb, test, blk);
  if (run.gmo_wait != 0) {
    gmo.Options |= MQGMO_WAIT;
    // An unlimited wait would hold the whole run for ever on an empty queue; the command's own
    // CmdMaxWait bounds it instead.
    gmo.WaitInterval = run.gmo_wait > 0 ? run.gmo_wait : static_cast<MQLONG>(std::min<std::int64_t>(
                                                              static_cast<std::int64_t>(run.cmd_max_wait) * 1000, INT32_MAX));
  }
  gmo.Options |= BrowseOption(blk.browse, IsFirstLoopPass(test, blk.loop));
  if (blk.gmo_match_options && !blk.gmo_match_options->empty()) {
    // MQ looks at MatchOptions only from version 2 of the structure, and the default is version 1.
    gmo.Version = MQGMO_VERSION_2;
    const std::string_view text = *blk.gmo_match_options;
    if (IsHexText(text)) {
      gmo.MatchOptions = HexDigitsToNumber(text.substr(2));
    } else {
      ResolveCmqValue(mcb, &test, gmo.MatchOptions, 0, text, CmqFamily::kMqmo);
    }
  }

  BuffInfoBlk& buffer = *run.buffer;
  MQLONG data_len = 0;
  MQLONG cc = 0;
  MQLONG rc = 0;
  if ((gmo.Options & MQGMO_WAIT) != 0) {
    FlushLogFiles(mcb);  // the get may wait for a message
    const GetCall call{run.queue->hconn, run.queue->hobj, buffer.buff_len, buffer.data.get()};
    if (InterruptibleGet(call, md, gmo, data_len, cc, rc)) {
      // The run is interrupted: the command has not finished (the test ends incomplete).
      SetTestCCRC(test, cc, rc);
      return 0;
    }
  } else {
    MQGET(run.queue->hconn, run.queue->hobj, &md, &gmo, buffer.buff_len, buffer.data.get(), &data_len, &cc, &rc);
  }
  // The message stays on the queue and data_len carries its full length, which sizes the new area.
  if (rc == MQRC_TRUNCATED_MSG_FAILED) {
    visit.Announce();
    if (!GrowForMessage(mcb, test, buffer, data_len)) {
      mcb.no_progress = false;
      return Fail(mcb, test, blk, kRcNoGrowth);
    }
    // The failed get may have filled in the descriptor, so the selection is restored before the
    // second attempt.
    md = MQMD{MQMD_DEFAULT};
    if (BuildMqmd(mcb, test, mqmd_var->Mqmd(), overrides, md, MqmdBuildMode::kGet, visit.first()) != 0) {
      return Fail(mcb, test, blk, kRcDependentStep);
    }
    data_len = 0;
    // There is no third attempt: whatever this call returns, even another truncation, is judged
    // below.
    MQGET(run.queue->hconn, run.queue->hobj, &md, &gmo, buffer.buff_len, buffer.data.get(), &data_len, &cc, &rc);
  }
  // MQ can report a length greater than what it stored, so the value is limited to the area before
  // the data is read or shifted.
  data_len = std::clamp<MQLONG>(data_len, 0, buffer.buff_len);
  if (rc == MQRC_FORMAT_ERROR || rc == MQRC_NOT_CONVERTED) {
    ReportConversionWarnings(mcb, cc, rc, md, buffer.data.get(), data_len);
  }

  const std::string target = QueueDetail(run.q, "", run.conn->qmgr) + " GMO.Options=" + HexWord(gmo.Options);
  // Looked up ahead of ApplyReasonCodeLists so that the run line and the identifiers are logged
  // before the code is acted on.
  const bool leaves = MatchReasonCode(blk.reason_codes.break_on, rc) || MatchReasonCode(blk.reason_codes.continue_on, rc);
  if (leaves) {
    visit.Announce();
    WriteIdentifierDetails(mcb, test, md);
  }
  // Keeps the completion code as MQGET gave it, to tell a suppressed failure, which brought no
  // message, from a suppressed warning, which did.
  const MQLONG got_cc = cc;
  switch (ApplyReasonCodeLists(mcb, test, blk, blk, cc, rc)) {
    case ReasonCodeAction::kBreak:
    case ReasonCodeAction::kContinue:
      buffer.data_len = 0;
      return 0;
    case ReasonCodeAction::kSuppressed:
      if (got_cc == MQCC_FAILED) data_len = 0;
      break;
    case ReasonCodeAction::kNone: break;
  }

  if (rc == MQRC_NO_MSG_AVAILABLE) {
    // With GmoWait given, MQ has done the waiting and an empty result fails at once. Otherwise,
    // with the limit at 1030, a visit at 1029 returns to wait and one at 1030 fails.
    if (visit.now() < run.give_up && !blk.gmo_wait_given) {
      if (visit.now() >= run.next_report) {
        visit.Announce();
        if (!mcb.no_log) {
          WriteIdentifierDetails(mcb, test, md);
          InfoDetail(mcb, test, target + " waiting for a message");
        }
        // Spaces out the waiting lines: with an interval of 10, a report at 1000 is followed by
        // the next at 1010 or later.
        run.next_report = visit.now() + mcb.control->next_log_msg_interval;
      }
      SetTestCCRC(test, cc, rc);
      return 0;
    }
    visit.Announce();
    WriteIdentifierDetails(mcb, test, md);
    ErrorDetail(mcb, test, target + " message get failed");
    ErrorDetail(mcb, test, "MaxWait interval=" + std::to_string(run.cmd_max_wait) + " expired");
    SetTestCCRC(test, cc, rc);
    return CountFailure(mcb, test, blk, kGet, true);
  }
  // Tests the reason and not the completion code, so a warning still set here fails the command as
  // well.
  if (rc != MQRC_NONE) {
    visit.Announce();
    WriteIdentifierDetails(mcb, test, md);
    ErrorDetail(mcb, test, target + " message get failed");
    ErrorDetail(mcb, test, "MQGET CC=" + std::to_string(cc) + " RC=" + std::to_string(rc));
    mcb.no_progress = false;
    SetTestCCRC(test, cc, rc);
    return CountFailure(mcb, test, blk, kGet, true);
  }

  ReceivedMessage received{md, buffer, data_len, target, got_cc != MQCC_FAILED};
  // The run line is passed as a callback so that it can be written just ahead of the message
  // details, unless this visit already has it.
  if (TakeReceivedMessage(mcb, test, blk, *mqmd_var, received, [&visit] { visit.Announce(); }) != 0) {
    return Fail(mcb, test, blk, kRcDependentStep);
  }
  // TakeReceivedMessage has set buffer.data_len, which therefore excludes the headers taken off.
  return CountSuccess(mcb, test, blk, kGet, cc, rc, buffer.data_len);
}

}  // namespace

// A GetMsg command in an unknown state is counted as failed before DispatchStep gets it; a block
// of another type stays out of the GetMsg count.
std::int32_t ExecuteGetMsgCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  if (command.state != CMD_INITIALISE && command.state != CMD_RUN && command.state != CMD_COMPLETED &&
      command.state != CMD_FAILED && command.type == CommandType::kGetMsg) {
    CountOutcome(mcb, test, kGet, false);
  }
  return DispatchStep<GetMsgBlk>(mcb, test, command, kStepName, Initialise, Run);
}

}  // namespace korvane
