// InlineData: fills a buffer with the command's data text, as the parser read it.
#include <cstring>
#include <string>

#include "harness/commands/file_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/data/data_commands.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

// Loads the text held in a command block into a named buffer, in two steps that DispatchStep is
// given as callbacks. Initialise resolves the name, replaces the buffer's area with one fitted to
// the data, and moves the command's state to CMD_RUN. Run then copies the bytes and completes the
// command. The steps share the block's target pointer, which Initialise sets and Run relies on.
constexpr std::string_view kStep = "ExecuteInlineDataCmd";

std::string BufferText(const BuffInfoBlk& buffer, std::string_view what) {
  return "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buffer.buff_len) + std::string(what);
}

// Resolves the buffer name, releases the old area and allocates one that fits the data.
std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, InlineDataBlk& c) {
  WriteInitialise(mcb, test, c.Name());
  // Reset before the first exit, so a failing command does not leave the length of an earlier one.
  test.last_data_len = 0;
  if (!ResolveText(mcb, test, c.buffer, c.resolved_buffer)) return FailCommand(mcb, test, c, kRcUnresolved);
  c.target = LocateOrCreateBuffer(mcb, test, c.resolved_buffer);
  if (c.target == nullptr) {
    ErrorDetail(mcb, test, "Unable to locate/allocate BIB Buffer=" + c.resolved_buffer);
    return FailCommand(mcb, test, c, kRcBufferNotFound);
  }
  BuffInfoBlk& buffer = *c.target;
  if (buffer.HasData()) {
    // Logged before the release, while the buffer still describes the area that goes away.
    if (!mcb.no_log) InfoDetail(mcb, test, BufferText(buffer, " bytes freed"));
    buffer.Release();
  }
  // Missing data counts as length 0, and an area is allocated all the same.
  const std::int64_t data_len = c.data ? static_cast<std::int64_t>(c.data->size()) : 0;
  const std::int64_t buff_len = FittedBuffLen(data_len);
  buffer.data = AllocateArea(buff_len);
  if (!buffer.HasData()) {
    // Built by hand because buff_len does not hold the requested size yet. The old area is already
    // released, so this failure leaves the buffer without data.
    ErrorDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buff_len) + " malloc() failed");
    return FailCommand(mcb, test, c, kRcBufferNotFound);
  }
  buffer.buff_len = static_cast<std::int32_t>(buff_len);
  buffer.data_len = static_cast<std::int32_t>(data_len);
  if (!mcb.no_log) InfoDetail(mcb, test, BufferText(buffer, " bytes allocated"));
  c.state = CMD_RUN;
  return 0;
}

// Copies the data into the area allocated for it.
std::int32_t Run(MCB& mcb, TestInfoBlk& test, InlineDataBlk& c) {
  // A null target means that Initialise did not succeed before this step.
  if (c.target == nullptr) return StepLogicError(mcb, test, c, kStep);
  WriteRun(mcb, test, c.Name());
  BuffInfoBlk& buffer = *c.target;
  const std::string_view data = c.data ? std::string_view(*c.data) : std::string_view();
  // The copy is capped by the area's current size, whatever data_len was set to earlier.
  const std::size_t count = std::min<std::size_t>(data.size(), static_cast<std::size_t>(buffer.buff_len));
  // With missing data the view's pointer is null, which memcpy must not be given even for zero
  // bytes.
  if (count > 0) std::memcpy(buffer.data.get(), data.data(), count);
  buffer.data_len = static_cast<std::int32_t>(count);
  if (!mcb.no_log) {
    InfoDetail(mcb, test, BufferText(buffer, " DataLen=" + std::to_string(buffer.data_len) + " data loaded"));
    InfoDetail(mcb, test, FormatQuotedData("Data=\"", kQuotedDataArea, buffer.data.get(), buffer.data_len));
  }
  test.last_data_len = buffer.data_len;
  return CompleteCommand(mcb, test, c, 0, 0);
}

}  // namespace

std::int32_t ExecuteInlineDataCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<InlineDataBlk>(mcb, test, command, kStep, Initialise, Run);
}

}  // namespace korvane
