// Extract: copies a piece of a buffer into a variable.
#include <string>

#include "harness/commands/file_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/data/data_commands.h"
#include "harness/data/piece.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/run/step_protocol.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

constexpr std::string_view kStep = "ExecuteExtractCmd";

// Reads the resolved texts, so Initialise calls it only after the name, position and length have
// been resolved.
PieceMessages Messages(const TestInfoBlk& test, const ExtractBlk& c) {
  return {172, 173, 174, 175, 176, {test.number, c.resolved_name, c.resolved_pos, c.resolved_len}};
}

std::string_view BufferBytes(const BuffInfoBlk& buffer) {
  // A negative length must not reach the cast below, where it would become a huge size.
  if (!buffer.HasData() || buffer.data_len <= 0) return {};
  return {reinterpret_cast<const char*>(buffer.data.get()), static_cast<std::size_t>(buffer.data_len)};
}

// Prepares the command and leaves the source buffer in c.source for Run. The order decides which
// error a script sees: unresolved name, position or length first, then the target and bounds, and
// the buffer last.
std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, ExtractBlk& c) {
  WriteInitialise(mcb, test, c.Name());
  test.last_data_len = 0;
  // Resolving stops at the first failure, so the texts after it are not resolved in that case.
  if (!ResolveName(mcb, test, c.name, c.resolved_name) || !ResolveText(mcb, test, c.pos, c.resolved_pos) ||
      !ResolveText(mcb, test, c.len, c.resolved_len)) {
    return FailCommand(mcb, test, c, kRcUnresolved);
  }
  const PieceMessages messages = Messages(test, c);
  // A value here means the command has already failed, and it becomes the result of this step.
  if (auto failed = TakeTargetAndBounds(mcb, test, c, messages)) return *failed;
  if (!ResolveText(mcb, test, c.buffer, c.resolved_buffer)) return FailCommand(mcb, test, c, kRcUnresolved);
  // FindBuffer does not create a buffer, so an unknown name fails the command. The pointer is
  // borrowed: the test's list owns the block, which must stay there until Run has used it.
  c.source = FindBuffer(test.buffers, c.resolved_buffer);
  if (c.source == nullptr) {
    ErrorDetail(mcb, test, "Unable to locate/allocate Buffer=" + c.resolved_buffer);
    return FailCommand(mcb, test, c, kRcBufferNotFound);
  }
  return PieceReady(mcb, test, c, messages, c.resolved_buffer, c.source->data_len);
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, ExtractBlk& c) {
  // Checked before the dereferences below; source is null when Initialise did not find a buffer.
  if (c.source == nullptr || c.target == nullptr) return StepLogicError(mcb, test, c, kStep);
  return RunPiece(mcb, test, c, Messages(test, c), BufferBytes(*c.source), c.pos_value, c.len_value, *c.target);
}

}  // namespace

std::int32_t ExecuteExtractCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<ExtractBlk>(mcb, test, command, kStep, Initialise, Run);
}

}  // namespace korvane
