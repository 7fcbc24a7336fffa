// Reason-code lists and IfFollowsRule.
#include "harness/run/reason_codes.h"

#include <algorithm>
#include <string>

#include "harness/commands/command_fields.h"
#include "harness/commands/control_flow_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/catalogue.h"
#include "harness/run/step_protocol.h"

namespace korvane {

// Decides what a command's reason code leads to besides plain success or failure.
// ApplyReasonCodeLists tries the break, continue and suppress lists in turn through
// MatchReasonCode, and the first match wins. A break or continue goes through LeaveOrContinue,
// which records the jump in the test and the command; a suppression only resets the caller's
// codes. IfFollowsRule is a separate query that looks one command ahead and changes nothing.
std::int32_t MatchReasonCode(std::int32_t count, const std::int32_t* codes, std::int32_t rc) {
  if (codes == nullptr) return 0;
  const std::int32_t n = std::clamp(count, 0, ReasonCodeList::kMaxCodes);
  return std::find(codes, codes + n, rc) != codes + n ? 1 : 0;
}

bool MatchReasonCode(const ReasonCodeList& list, std::int32_t rc) {
  return MatchReasonCode(list.count, list.codes.data(), rc) == 1;
}

namespace {

// I118 or I119, then the jump: the loop to leave, the codes, progress and the state.
void LeaveOrContinue(MCB& mcb, TestInfoBlk& test, CommandBlk& command, ForStartBlk* loop, bool leave,
                     std::int32_t cc, std::int32_t rc) {
  // A null loop means the command is in no loop, so the message names the test instead, for
  // continue as well as break.
  const char* what = loop == nullptr   ? "Ending Test Name="
                     : leave          ? "Ending For/ForEver/ForEach loop Name="
                                      : "Continuing For/ForEver/ForEach loop Name=";
  const std::string& name = loop == nullptr ? test.name : loop->name;
  LogMsg(mcb, leave ? 118 : 119, test.number, command.Name(), cc, rc, what, name);
  // Stored even when null, which replaces a loop left from an earlier jump.
  test.loop_to_leave = loop;
  SetTestCCRC(test, cc, rc);
  mcb.no_progress = false;
  command.state = leave ? CMD_BREAK : CMD_CONTINUE;
}

}  // namespace

ReasonCodeAction ApplyReasonCodeLists(MCB& mcb, TestInfoBlk& test, CommandBlk& command,
                                      const LoopAndReasonCodes& lists, std::int32_t& cc, std::int32_t& rc) {
  const ReasonCodeLists& codes = lists.reason_codes;
  if (MatchReasonCode(codes.break_on, rc)) {
    LeaveOrContinue(mcb, test, command, lists.loop, true, cc, rc);
    return ReasonCodeAction::kBreak;
  }
  if (MatchReasonCode(codes.continue_on, rc)) {
    LeaveOrContinue(mcb, test, command, lists.loop, false, cc, rc);
    return ReasonCodeAction::kContinue;
  }
  if (MatchReasonCode(codes.suppressed, rc)) {
    // Logged before the reset below, so the message still shows the original codes.
    LogMsg(mcb, 117, test.number, command.Name(), cc, rc);
    cc = 0;
    rc = 0;
    return ReasonCodeAction::kSuppressed;
  }
  return ReasonCodeAction::kNone;
}

bool IfFollowsRule(const TestInfoBlk& test) {
  const std::size_t next = test.current_command + 1;
  // The last command has no successor, so there is nothing to look at.
  if (next >= test.commands.size()) return false;
  const CommandBlk& command = *test.commands[next];
  // The type check must come before the cast, which is valid only for an IfStartBlk.
  if (command.type != CommandType::kIfStart) return false;
  const auto& if_start = static_cast<const IfStartBlk&>(command);
  return if_start.uses_last_cc || if_start.uses_last_rc;
}

}  // namespace korvane
