// The dispatch table of the program. Rows are in code order; a null function is a command family that
// is not built yet (see step_table.h). Families: files (1, 2), buffers (3 to 6, 36, 37), messaging (7,
// 8, 10, 13, 14, 27), message sets (9), console commands (11, 15, 24 to 26), compare (12), control flow
// (16 to 19, 28 to 35), timing (20, 21), conditions and arithmetic (22, 23).
#include "harness/run/step_table.h"

#include "harness/compare/compare_cmd.h"
#include "harness/console/console_commands.h"
#include "harness/core/command_blk.h"
#include "harness/core/mcb.h"
#include "harness/data/data_commands.h"
#include "harness/exec/math_cmd.h"
#include "harness/files/file_commands.h"
#include "harness/flow/flow_commands.h"
#include "harness/exec/var_cmd.h"
#include "harness/log/catalogue.h"
#include "harness/mq/unit_of_work_cmd.h"
#include "harness/mq/wait_depth_cmd.h"
#include "harness/mqsc/mqsc_command.h"
#include "harness/msg/get_msg.h"
#include "harness/msg/put_msg.h"
#include "harness/msgset/select_cmd.h"
#include "harness/run/step_protocol.h"
#include "harness/timing/interval_cmds.h"

namespace korvane {
namespace {

using T = CommandType;

// Maps a command type code to the function that runs one step of that command. The position of a
// row is its key: code n sits at index n - 1, so a lookup is a range check and one array access,
// with no search. RowsInCodeOrder proves that order at compile time, FindStepEntry relies on it,
// and CallStep uses the row found to run the step or report why it cannot. The table is constant,
// so nothing here changes between calls.
constexpr StepTable kTable = {{
    {T::kGetFile, "ExecuteGetFileCmd", ExecuteGetFileCmd},
    {T::kPutFile, "ExecutePutFileCmd", ExecutePutFileCmd},
    {T::kInlineData, "ExecuteInlineDataCmd", ExecuteInlineDataCmd},
    {T::kOverlay, "ExecuteOverlayCmd", ExecuteOverlayCmd},
    {T::kExtract, "ExecuteExtractCmd", ExecuteExtractCmd},
    {T::kSubstring, "ExecuteSubstringCmd", ExecuteSubstringCmd},
    {T::kGetMsg, "ExecuteGetMsgCmd", ExecuteGetMsgCmd},
    {T::kPutMsg, "ExecutePutMsgCmd", ExecutePutMsgCmd},
    {T::kSelect, "ExecuteSelectCmd", ExecuteSelectCmd},
    {T::kWaitOnMsgDepth, "ExecuteWaitOnMsgDepthCmd", ExecuteWaitOnMsgDepthCmd},
    {T::kWaitOnTime, "ExecuteWaitOnTimeCmd", ExecuteWaitOnTimeCmd},
    {T::kCompare, "ExecuteCompareCmd", ExecuteCompareCmd},
    {T::kCommit, "ExecuteCommitCmd", ExecuteCommitCmd},
    {T::kBackout, "ExecuteBackoutCmd", ExecuteBackoutCmd},
    {T::kSystem, "ExecuteSystemCmd", ExecuteSystemCmd},
    {T::kForStart, "ExecuteForStartCmd", ExecuteForStartCmd},
    {T::kForEnd, "ExecuteForEndCmd", ExecuteForEndCmd},
    {T::kFinallyStart, "ExecuteFinallyStartCmd", ExecuteFinallyStartCmd},
    {T::kFinallyEnd, "ExecuteFinallyEndCmd", ExecuteFinallyEndCmd},
    {T::kIntervalStart, "ExecuteIntervalStartCmd", ExecuteIntervalStartCmd},
    {T::kIntervalEnd, "ExecuteIntervalEndCmd", ExecuteIntervalEndCmd},
    {T::kVar, "ExecuteVarCmd", &ExecuteVarCmd},
    {T::kMathFunction, "ExecuteMathCmd", &ExecuteMathCmd},
    {T::kStdIn, "ExecuteStdInCmd", ExecuteStdInCmd},
    {T::kStdOut, "ExecuteStdOutCmd", ExecuteStdOutCmd},
    {T::kUserLog, "ExecuteUserLogCmd", ExecuteUserLogCmd},
    {T::kMqscCommand, "ExecuteMqscCommandCmd", ExecuteMqscCommandCmd},
    {T::kIfStart, "ExecuteIfStartCmd", ExecuteIfStartCmd},
    {T::kIfEnd, "ExecuteIfEndCmd", ExecuteIfEndCmd},
    {T::kElseIf, "ExecuteElseIfCmd", ExecuteElseIfCmd},
    {T::kElse, "ExecuteElseCmd", ExecuteElseCmd},
    {T::kContinue, "ExecuteContinueCmd", ExecuteContinueCmd},
    {T::kBreak, "ExecuteBreakCmd", ExecuteBreakCmd},
    {T::kExitTest, "ExecuteExitTestCmd", ExecuteExitTestCmd},
    {T::kFailTest, "ExecuteFailTestCmd", ExecuteFailTestCmd},
    {T::kLength, "ExecuteLengthCmd", ExecuteLengthCmd},
    {T::kPosition, "ExecutePositionCmd", ExecutePositionCmd},
}};

// Swapping the first two rows would put code 2 at index 0, where 1 is expected, and stop the
// build. A row left out is caught too: the rows after it shift down, and the unfilled last element
// has type 0.
constexpr bool RowsInCodeOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (static_cast<std::size_t>(kTable[i].type) != i + 1) return false;
  }
  return true;
}
// Covers this table only. Another table passed to FindStepEntry or CallStep must keep the same
// order itself, since neither compares the row's type with the code.
static_assert(RowsInCodeOrder(), "row i of the step table must hold command type i + 1");

}  // namespace

// The reference stays valid for the whole run, as the table has static storage.
const StepTable& DefaultStepTable() { return kTable; }

const StepEntry* FindStepEntry(const StepTable& table, std::int32_t code) {
  // Must come before the subtraction: code 0 would give -1, which the cast turns into an index far
  // beyond the array.
  if (code < kFirstCommandType || code > kLastCommandType) return nullptr;
  // Code 10 reads index 9. The pointer refers into the caller's table and is valid only as long as
  // that table is.
  return &table[static_cast<std::size_t>(code - 1)];
}

std::int32_t CallStep(const StepTable& table, MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  const std::int32_t code = static_cast<std::int32_t>(command.type);
  const StepEntry* entry = FindStepEntry(table, code);
  // Unlike the logic error below, this path leaves the command's state and the test's LastCC and
  // LastRC as they were.
  if (entry == nullptr) {
    LogMsg(mcb, 31, code);
    mcb.Fail();
    return -1;
  }
  // Calling through a null pointer is undefined, so this check comes first. Every row of the table
  // above has a function; the case arises with a table whose rows leave it at its default.
  if (entry->function == nullptr) return StepLogicError(mcb, test, command, entry->name);
  // The result is passed on unchanged, and moving the command to its next state is left to the
  // step function.
  return entry->function(mcb, test, command);
}

}  // namespace korvane
