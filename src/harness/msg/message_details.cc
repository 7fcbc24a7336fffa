/*
 * Holds the steps that PutMsg and GetMsg have in common: resolving overrides, building detail
 * texts and closing a command. Counts are kept twice, for the test and for the whole script, and
 * both are raised together. Every closing function sets the command's state and returns the value
 * that the step has to return, so callers can pass that result straight on.
 */
#include "harness/msg/message_details.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "harness/core/command_blk.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/mq/mq_step_common.h"
#include "harness/mqmd/identifier_text.h"
#include "harness/mqmd/mqmd_store.h"
#include "harness/run/reason_codes.h"
#include "harness/run/step_protocol.h"
#include "harness/values/builtins.h"

namespace korvane {
namespace {

void Bump(std::int32_t& count) {
  // Stops at the largest value, since a signed overflow would be undefined.
  if (count < INT32_MAX) ++count;
}

bool AllNulls(const MQBYTE24& bytes) {
  return std::all_of(std::begin(bytes), std::end(bytes), [](MQBYTE b) { return b == 0; });
}

}  // namespace

bool ResolveOverride(MCB& mcb, TestInfoBlk& test, const SettingText& text,
                     std::optional<std::string>& out) {
  // Cleared first, so that a value from an earlier initialisation cannot survive when the setting
  // is absent or fails to resolve.
  out.reset();
  if (!text) return true;
  out = ResolveCommandValue(mcb, test, text);
  return out.has_value();
}

std::string HexWord(std::int32_t value) {
  char text[16];
  // The cast lets a negative value print as its bit pattern, -1 as 0xffffffff; 8196 gives
  // 0x00002004. The longest text is 10 characters and its terminator, which fits.
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
  return text;
}

std::string BufferText(std::string_view name, std::int32_t buff_len, std::int32_t data_len, std::int32_t msg_len) {
  std::string text = "Buffer=" + std::string(name) + " BuffLen=" + std::to_string(buff_len) +
                     " DataLen=" + std::to_string(data_len);
  // A negative length means that it is unknown or does not apply; 0 is a real length and is shown.
  if (msg_len >= 0) text += " MsgLen=" + std::to_string(msg_len);
  return text;
}

std::string Rfh2Text(std::int32_t folder_count, std::int32_t folder_data_len, std::int32_t rfh2_len) {
  return "RFH2FolderCount=" + std::to_string(folder_count) + " RFH2FolderDataLen=" +
         std::to_string(folder_data_len) + " RFH2Len=" + std::to_string(rfh2_len);
}

void WriteIdentifierDetails(MCB& mcb, const TestInfoBlk& test, const MQMD& md) {
  if (mcb.no_log) return;
  InfoDetail(mcb, test, "MsgId=" + IdentifierText(md.MsgId, ReferenceRule::kOff));
  InfoDetail(mcb, test, "CorrelId=" + IdentifierText(md.CorrelId, ReferenceRule::kOff));
  if (!AllNulls(md.GroupId)) InfoDetail(mcb, test, "GroupId=" + IdentifierText(md.GroupId, ReferenceRule::kOff));
}

void RefreshMessageBuiltins(MCB& mcb, TestInfoBlk& test, const MQMD& md) {
  RefreshMessageVars(mcb, test, MessageFieldsOf(md));
}

void CountStarted(MCB& mcb, TestInfoBlk& test, CountedCommand kind) {
  Bump(test.counters[kind].total);
  Bump(mcb.commands[kind].total);
}

void CountOutcome(MCB& mcb, TestInfoBlk& test, CountedCommand kind, bool success) {
  Bump(success ? test.counters[kind].successful : test.counters[kind].failed);
  Bump(success ? mcb.commands[kind].successful : mcb.commands[kind].failed);
}

std::int32_t CountFailure(MCB& mcb, TestInfoBlk& test, CommandBlk& command, CountedCommand kind, bool if_follows) {
  CountOutcome(mcb, test, kind, false);
  // The command has ended, and even a failure counts as progress for the script.
  mcb.no_progress = false;
  // Both conditions must hold; the failure has been counted by then, even though the command
  // completes.
  if (if_follows && IfFollowsRule(test)) {
    command.state = CMD_COMPLETED;
    return 0;
  }
  command.state = CMD_FAILED;
  return -1;
}

std::int32_t FailWithReason(MCB& mcb, TestInfoBlk& test, CommandBlk& command, CountedCommand kind, std::int32_t rc) {
  // The codes go in first, as CountFailure leaves them alone. It is called without if_follows, so
  // an internal failure cannot end as completed.
  SetTestCCRC(test, kCcHarnessFailure, rc);
  return CountFailure(mcb, test, command, kind);
}

std::int32_t CountSuccess(MCB& mcb, TestInfoBlk& test, CommandBlk& command, CountedCommand kind, std::int32_t cc,
                          std::int32_t rc, std::int32_t data_len) {
  mcb.no_progress = false;
  SetTestCCRC(test, cc, rc);
  test.last_data_len = data_len;
  CountOutcome(mcb, test, kind, true);
  command.state = CMD_COMPLETED;
  return 0;
}

}  // namespace korvane
