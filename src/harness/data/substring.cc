// Substring: copies a piece of a variable's value into a variable.
#include <string>

#include "harness/commands/file_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/data_commands.h"
#include "harness/data/piece.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/run/step_protocol.h"
#include "harness/values/builtins.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Copies part of one variable's value into another variable. Initialise resolves the attributes,
// finds or creates the target, converts the bounds, finds the source and checks the piece against
// its length. Run then uses the two variable pointers and the numbers kept in the command block,
// leaving the copy and the store to RunPiece.
constexpr std::string_view kStep = "ExecuteSubstringCmd";

// Built from the resolved fields, so it is of use only after all four have been resolved.
PieceMessages Messages(const TestInfoBlk& test, const SubstringBlk& c) {
  return {186, 187, 188, 189, 190, {test.number, c.resolved_name, c.resolved_from, c.resolved_pos, c.resolved_len}};
}

// A variable without a value reads as empty text, so only Pos=1 with Len=0 passes the piece check
// against it.
std::string_view ValueOf(const VarInfoBlk& var) { return var.value ? std::string_view(*var.value) : std::string_view(); }

std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, SubstringBlk& c) {
  WriteInitialise(mcb, test, c.Name());
  test.last_data_len = 0;
  if (!ResolveName(mcb, test, c.name, c.resolved_name) || !ResolveName(mcb, test, c.from, c.resolved_from) ||
      !ResolveText(mcb, test, c.pos, c.resolved_pos) || !ResolveText(mcb, test, c.len, c.resolved_len)) {
    return FailCommand(mcb, test, c, kRcUnresolved);
  }
  const PieceMessages messages = Messages(test, c);
  // The target comes before the source, so a missing From variable can leave a newly created
  // target behind.
  if (auto failed = TakeTargetAndBounds(mcb, test, c, messages)) return *failed;
  c.source = FindTestVariable(mcb, test, c.resolved_from);
  if (c.source == nullptr) {
    ErrorDetail(mcb, test, "Unable to locate variable From=" + c.resolved_from);
    return FailCommand(mcb, test, c, kRcBufferNotFound);
  }
  const auto available = static_cast<std::int64_t>(ValueOf(*c.source).size());
  return PieceReady(mcb, test, c, messages, c.resolved_from, available);
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, SubstringBlk& c) {
  if (c.source == nullptr || c.target == nullptr) return StepLogicError(mcb, test, c, kStep);
  // The source's value is read again here, and CopyPiece copes if it is now shorter than when it
  // was checked.
  return RunPiece(mcb, test, c, Messages(test, c), ValueOf(*c.source), c.pos_value, c.len_value, *c.target);
}

}  // namespace

std::int32_t ExecuteSubstringCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<SubstringBlk>(mcb, test, command, kStep, Initialise, Run);
}

}  // namespace korvane
