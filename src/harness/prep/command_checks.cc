// Combination checks per command type (see command_checks.h).
#include "harness/prep/command_checks.h"

#include "harness/commands/commands.h"
#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/prep/setting_fill.h"

namespace korvane {
namespace {

// Logs a message that takes no insert text; the constant -1 lets a check log, fail the run and
// leave in one return statement.
int Refuse(MCB& mcb, int number) {
  LogMsg(mcb, number);
  mcb.Fail();
  return -1;
}

int CheckGetMsg(MCB& mcb, const GetMsgBlk& c) {
  if (c.interval_in_msg_id && c.interval_in_correl_id) {
    LogMsg(mcb, 112, "<GetMsg>");
    mcb.Fail();
    return -1;
  }
  // The first refusal ends the check, so a command that breaks several rules logs one message.
  if (c.browse == BrowseMode::kAuto && c.loop == nullptr) return Refuse(mcb, 154);
  // Looks for text, not presence: the defaults turn missing options into "", which must still pass
  // with Syncpoint.
  if (HasText(c.gmo_options) && c.syncpoint) return Refuse(mcb, 201);
  return 0;
}

int CheckPutMsg(MCB& mcb, const PutMsgBlk& c) {
  if (c.interval_in_msg_id && c.interval_in_correl_id) {
    LogMsg(mcb, 112, "<PutMsg>");
    mcb.Fail();
    return -1;
  }
  if (c.set_identity_context && c.set_all_context) return Refuse(mcb, 195);
  if (HasText(c.pmo_options) && (c.set_identity_context || c.set_all_context || c.syncpoint)) {
    return Refuse(mcb, 200);
  }
  if (c.group == GroupMode::kAuto) {
    // Must precede the next test, which reads through the loop pointer.
    if (c.loop == nullptr) return Refuse(mcb, 202);
    if (c.loop->kind == LoopKind::kForEver) return Refuse(mcb, 203);
  }
  return 0;
}

int CheckCompare(MCB& mcb, const CompareBlk& c) {
  if (HasText(c.regex) && (HasText(c.file) || HasText(c.mask))) return Refuse(mcb, 271);
  return 0;
}

// The end of the Finally clause must be the test's last command.
int CheckFinallyEnd(MCB& mcb, const TestInfoBlk& test, const CommandBlk& c) {
  // The end at position 1 of 2 commands passes (2 < 2 is false); a third command makes 2 < 3 true
  // and is refused.
  if (c.position + 1 < test.commands.size()) return Refuse(mcb, 191);
  return 0;
}

}  // namespace

int CheckCommand(MCB& mcb, const TestInfoBlk& test, const CommandBlk& command) {
  // The static_casts rely on the type tag naming the block's real class.
  switch (command.type) {
    case CommandType::kGetMsg: return CheckGetMsg(mcb, static_cast<const GetMsgBlk&>(command));
    case CommandType::kPutMsg: return CheckPutMsg(mcb, static_cast<const PutMsgBlk&>(command));
    case CommandType::kCompare: return CheckCompare(mcb, static_cast<const CompareBlk&>(command));
    case CommandType::kFinallyEnd: return CheckFinallyEnd(mcb, test, command);
    default: return 0;
  }
}

}  // namespace korvane
