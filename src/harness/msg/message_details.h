// Pieces shared by PutMsg and GetMsg: their detail-line texts, the message built-ins refreshed from a
// descriptor, and their counters (the total counts at the initialisation, the outcome at the end).
#pragma once

#include <cmqc.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/setting_text.h"
#include "harness/core/command_counters.h"
#include "harness/core/owned.h"
#include "harness/core/test_info_blk.h"
#include "harness/run/step_protocol.h"

namespace korvane {

/// A present override of the MQMD variable resolved into `out`; a missing one stays missing. False
/// when it cannot be resolved.
bool ResolveOverride(MCB& mcb, TestInfoBlk& test, const SettingText& text,
                     std::optional<std::string>& out);

/// "0x%08x".
std::string HexWord(std::int32_t value);

/// Buffer=<name> BuffLen=<n> DataLen=<n>, and " MsgLen=<n>" when `msg_len` is not negative.
std::string BufferText(std::string_view name, std::int32_t buff_len, std::int32_t data_len,
                       std::int32_t msg_len = -1);

/// RFH2FolderCount=<n> RFH2FolderDataLen=<n> RFH2Len=<n>.
std::string Rfh2Text(std::int32_t folder_count, std::int32_t folder_data_len, std::int32_t rfh2_len);

/// The identifier detail lines (I+++, unless detail lines are suppressed): MsgId, CorrelId, and
/// GroupId when it is not all nulls, in the identifier text without the reference rule.
void WriteIdentifierDetails(MCB& mcb, const TestInfoBlk& test, const MQMD& md);

/// Refreshes the test's nine message built-ins (MsgId ... Persistence) from `md`.
void RefreshMessageBuiltins(MCB& mcb, TestInfoBlk& test, const MQMD& md);

/// Adds one to the test's and the script's total of `kind` (when the command starts).
void CountStarted(MCB& mcb, TestInfoBlk& test, CountedCommand kind);

/// Adds one to the test's and the script's successful or failed count of `kind` (when it ends).
void CountOutcome(MCB& mcb, TestInfoBlk& test, CountedCommand kind, bool success);

/// A failed PutMsg or GetMsg: the failed counts; the no-progress flag cleared; -> CMD_FAILED, -1, or,
/// when `if_follows` is allowed here and IfFollowsRule holds, -> CMD_COMPLETED, 0. The test's codes
/// are left as they are.
std::int32_t CountFailure(MCB& mcb, TestInfoBlk& test, CommandBlk& command, CountedCommand kind,
                          bool if_follows = false);

/// The same after storing LastCC 2 and the internal reason code `rc`.
std::int32_t FailWithReason(MCB& mcb, TestInfoBlk& test, CommandBlk& command, CountedCommand kind,
                            std::int32_t rc);

/// A PutMsg or GetMsg whose message went: the no-progress flag cleared, the call's codes stored,
/// LastDataLen `data_len`, the successful count; -> CMD_COMPLETED, 0.
std::int32_t CountSuccess(MCB& mcb, TestInfoBlk& test, CommandBlk& command, CountedCommand kind, std::int32_t cc,
                          std::int32_t rc, std::int32_t data_len);

/// The opening of a PutMsg or GetMsg initialisation: I044, LastDataLen 0, the command's total counted,
/// and its run-time state made afresh.
template <class RunState, class Blk>
RunState& StartInitialise(MCB& mcb, TestInfoBlk& test, Blk& blk, std::string_view display, CountedCommand kind) {
  WriteInitialise(mcb, test, display);
  test.last_data_len = 0;
  CountStarted(mcb, test, kind);
  blk.run = MakeOwned<RunState>();
  return *blk.run;
}

}  // namespace korvane
