// Overlay: writes the resolved data text into a buffer at a position, growing the buffer when the
// data runs past its area.
#include <algorithm>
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

// Writes a text over part of a test's buffer in two phases that share the command block.
// Initialise resolves and checks the attributes, finds the target buffer and leaves Pos and Len as
// numbers; Run relies on those fields, so it must come second. Run works out the last byte the
// overlay covers, calls Enlarge when the present area is missing or too short, and only then
// copies the data. The buffer's data length can grow here but does not shrink.
constexpr std::string_view kStep = "ExecuteOverlayCmd";

std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, OverlayBlk& c) {
  WriteInitialise(mcb, test, c.Name());
  test.last_data_len = 0;
  if (!ResolveText(mcb, test, c.buffer, c.resolved_buffer) || !ResolveText(mcb, test, c.pos, c.resolved_pos) ||
      !ResolveText(mcb, test, c.len, c.resolved_len)) {
    return FailCommand(mcb, test, c, kRcUnresolved);
  }
  // Both texts are converted before either result is tested, so a bad Pos does not keep Len from
  // being examined.
  const std::optional<std::int32_t> pos = ConvertNumber<std::int32_t>(mcb, test, c.resolved_pos, "Pos");
  const std::optional<std::int32_t> len = ConvertNumber<std::int32_t>(mcb, test, c.resolved_len, "Len");
  if (!pos || !len) {
    LogMsg(mcb, 134, test.number, c.resolved_pos, c.resolved_len);
    return FailCommand(mcb, test, c, kRcNotNumeric);
  }
  c.pos_value = *pos;
  c.len_value = *len;
  // The range is checked before the buffer is looked up, so a bad request does not create one. Len
  // 0 is accepted: Run takes it as the whole length of the data.
  if (c.pos_value < 1 || c.len_value < 0) {
    ErrorDetail(mcb, test, "<Overlay Pos=\"" + c.resolved_pos + "\" Len=\"" + c.resolved_len +
                               "\"> request is outside buffer=\"" + c.resolved_buffer +
                               "\": Pos must be 1 or more and Len 0 or more");
    return FailCommand(mcb, test, c, kRcBadRequest);
  }
  c.target = LocateOrCreateBuffer(mcb, test, c.resolved_buffer);
  if (c.target == nullptr) {
    ErrorDetail(mcb, test, "Unable to locate/allocate Buffer=" + c.resolved_buffer);
    return FailCommand(mcb, test, c, kRcBufferNotFound);
  }
  // Data is resolved last, so when this fails the buffer may already have been created by the
  // lookup above.
  if (!ResolveText(mcb, test, c.data, c.resolved_data)) return FailCommand(mcb, test, c, kRcUnresolved);
  c.state = CMD_RUN;
  return 0;
}

// Moves the held bytes into a larger zero-filled area that holds `data_len` bytes.
bool Enlarge(MCB& mcb, TestInfoBlk& test, BuffInfoBlk& buffer, std::int64_t data_len) {
  // `data_len` must not be below the buffer's present data length, because all the held bytes are
  // copied into the new area. Run ensures this by passing the larger of the old and new lengths.
  const std::int64_t buff_len = FittedBuffLen(data_len);
  ByteArea area = AllocateArea(buff_len);
  // The buffer has not been touched yet, so a failed allocation leaves its area and both lengths
  // as they were.
  if (!area) {
    ErrorDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buff_len) + " malloc() failed");
    return false;
  }
  if (buffer.HasData() && buffer.data_len > 0) {
    std::memcpy(area.get(), buffer.data.get(), static_cast<std::size_t>(buffer.data_len));
  }
  // The old area is given up here, so the copy above has to come first.
  buffer.data = std::move(area);
  buffer.buff_len = static_cast<std::int32_t>(buff_len);
  buffer.data_len = static_cast<std::int32_t>(data_len);
  if (!mcb.no_log) {
    InfoDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buffer.buff_len) + " bytes reallocated");
  }
  return true;
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, OverlayBlk& c) {
  if (c.target == nullptr) return StepLogicError(mcb, test, c, kStep);
  WriteRun(mcb, test, c.Name());
  BuffInfoBlk& buffer = *c.target;
  const std::string_view data = c.resolved_data;
  std::int64_t count = static_cast<std::int64_t>(data.size());
  // `span` is the stretch the overlay covers and `count` the bytes really copied. With Pos=3,
  // Len=10 and the data "abc", span is 10 and count is 3: bytes 3 to 5 are written, bytes 6 to 12
  // keep what the area holds, and the data length becomes at least 12.
  const std::int64_t span = c.len_value != 0 ? c.len_value : count;
  if (c.len_value != 0 && c.len_value < count) count = c.len_value;
  // One past the last covered 1-based position, added in 64 bits so that a large Pos and Len
  // cannot overflow.
  const std::int64_t end = static_cast<std::int64_t>(c.pos_value) + span;
  // `end` may reach at most four below the area's length: with a BuffLen of 100, an end of 96 is
  // written in place and 97 makes the buffer grow.
  if (buffer.HasData() && end <= static_cast<std::int64_t>(buffer.buff_len) - 4) {
    buffer.data_len = static_cast<std::int32_t>(std::max<std::int64_t>(buffer.data_len, end - 1));
  } else if (!Enlarge(mcb, test, buffer, std::max<std::int64_t>(buffer.data_len, end - 1))) {
    return FailCommand(mcb, test, c, kRcGrowFailed);
  }
  // Pos is 1-based, hence the offset Pos - 1. Empty data copies nothing, yet the length set above
  // still counts: Pos=6 with Len=0 makes the data length at least 5.
  if (count > 0) std::memcpy(buffer.data.get() + (c.pos_value - 1), data.data(), static_cast<std::size_t>(count));
  if (!mcb.no_log) {
    InfoDetail(mcb, test, "Buffer=" + buffer.name + " overlay at Pos=" + std::to_string(c.pos_value) +
                              " Len=" + std::to_string(c.len_value) + " CalcLen=" + std::to_string(count) +
                              " BuffDataLen=" + std::to_string(buffer.data_len) + " " +
                              FormatQuotedData("Data=\"", kQuotedDataArea, data.data(), count));
  }
  test.last_data_len = buffer.data_len;
  return CompleteCommand(mcb, test, c, 0, 0);
}

}  // namespace

std::int32_t ExecuteOverlayCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<OverlayBlk>(mcb, test, command, kStep, Initialise, Run);
}

}  // namespace korvane
