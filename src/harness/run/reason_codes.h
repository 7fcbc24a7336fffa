// The reason-code lists of a command (SuppressRC, ContinueOnRC, BreakOnRC) and IfFollowsRule.
//
// GetFile, PutFile, GetMsg, PutMsg, Select, Commit, Backout and MqscCommand carry the three lists
// (at most 16 codes each). After the operation, in CMD_RUN, the step function hands its completion
// and reason code to ApplyReasonCodeLists before deciding success or failure.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"
#include "harness/core/reason_code_list.h"

namespace korvane {

struct LoopAndReasonCodes;

/// 1 when `rc` equals one of the first `count` codes, else 0. A count outside 0 to 16 is taken as
/// the nearest bound, so a damaged list is never read beyond its 16 codes.
std::int32_t MatchReasonCode(std::int32_t count, const std::int32_t* codes, std::int32_t rc);
bool MatchReasonCode(const ReasonCodeList& list, std::int32_t rc);

enum class ReasonCodeAction {
  kNone,        ///< no list holds the code: decide success or failure as usual
  kBreak,       ///< BreakOnRC matched: the command is in CMD_BREAK; return 0
  kContinue,    ///< ContinueOnRC matched: the command is in CMD_CONTINUE; return 0
  kSuppressed,  ///< SuppressRC matched: cc and rc are now 0; treat the operation as successful
};

/// Checks `rc` against BreakOnRC, then ContinueOnRC, then SuppressRC of `lists`:
///  - BreakOnRC: I118 with the enclosing loop's name ("Ending For/ForEver/ForEach loop Name=") or the
///    test's ("Ending Test Name="); the test's loop to leave becomes the enclosing loop; the codes are
///    stored; the no-progress flag is cleared; the command goes to CMD_BREAK.
///  - ContinueOnRC: the same with I119, "Continuing For/ForEver/ForEach loop Name=" and CMD_CONTINUE.
///  - SuppressRC: I117; `cc` and `rc` become 0.
ReasonCodeAction ApplyReasonCodeLists(MCB& mcb, TestInfoBlk& test, CommandBlk& command,
                                      const LoopAndReasonCodes& lists, std::int32_t& cc, std::int32_t& rc);

/// True when the command after the test's current command is an If whose condition (or one of whose
/// ElseIf conditions) reads %LastCC% or %LastRC%: a failing GetFile, PutFile, GetMsg, PutMsg,
/// WaitOnMsgDepth, Commit, Backout, System or MqscCommand then completes instead of failing, and the If
/// checks the codes itself.
bool IfFollowsRule(const TestInfoBlk& test);

}  // namespace korvane
