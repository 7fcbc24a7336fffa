// ExecuteSelectCmd: Initialise resolves the settings and readies the buffer; Run locates the message,
// generates it and applies the reason-code lists. Tested by select_cmd_test.cc.
#include "harness/msgset/select_cmd.h"

#include <cstring>
#include <string>

#include "harness/commands/message_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/log/message_writers.h"
#include "harness/log/quoted_data.h"
#include "harness/msgset/generate_message.h"
#include "harness/msgset/msg_set.h"
#include "harness/run/reason_codes.h"
#include "harness/run/step_protocol.h"
#include "harness/values/find_or_create.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

constexpr std::string_view kStep = "ExecuteSelectCmd";
constexpr std::string_view kDisplay = "Select";
constexpr std::int32_t kRcUnknownMsgSet = 9984;
constexpr std::int32_t kRcNoMsgAvailable = 2033;
constexpr std::int64_t kSelectBuffLen = 32732;

bool LogOpen(const MCB& mcb) { return mcb.control != nullptr && mcb.control->log_stream != nullptr; }

std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, SelectBlk& c) {
  WriteInitialise(mcb, test, kDisplay);
  // Cleared before anything can fail, so a step that stops early doesn't leave the length of an
  // earlier message behind.
  test.last_data_len = 0;
  LogMsg(mcb, 226, test.number, c.msg_set_name.value_or(""), c.msg_num.value_or(""));
  // The names are resolved in order and the first failure ends the chain, so later ones are then
  // not tried.
  if (!ResolveName(mcb, test, c.mqmd, c.resolved_mqmd) || !ResolveText(mcb, test, c.buffer, c.resolved_buffer) ||
      !ResolveText(mcb, test, c.msg_set_name, c.resolved_msg_set_name) ||
      !ResolveText(mcb, test, c.msg_num, c.resolved_msg_num)) {
    return FailCommand(mcb, test, c, kRcUnresolved);
  }
  // AUTO takes the message after the last one selected: a cursor on occurrence 2 gives index 3.
  // Without a cursor it starts at index 0.
  if (c.resolved_msg_num == "AUTO") {
    c.msg_index = c.cursor != nullptr ? c.cursor->occurrence + 1 : 0;
  } else {
    auto number = ConvertNumber<std::int32_t>(mcb, test, c.resolved_msg_num, "MsgNum");
    if (!number) return FailCommand(mcb, test, c, kRcNotNumeric);
    // MsgNum counts from 1 and occurrences from 0, so MsgNum 1 is index 0. MsgNum 0 becomes -1,
    // which LocateMessage answers with no message.
    c.msg_index = *number - 1;
  }
  c.msg_set = FindMsgSet(mcb, c.resolved_msg_set_name);
  if (c.msg_set == nullptr) {
    LogMsg(mcb, 227, test.number, c.resolved_msg_set_name);
    return FailCommand(mcb, test, c, kRcUnknownMsgSet);
  }
  c.target = LocateOrCreateBuffer(mcb, test, c.resolved_buffer);
  if (c.target == nullptr) {
    test.result = 0;
    return FailWithDetail(mcb, test, c, kRcBufferNotFound, "Unable to locate/allocate BIB Buffer=" + c.resolved_buffer);
  }
  BuffInfoBlk& buffer = *c.target;
  if (buffer.HasData()) {
    // The sums are made in 64 bits so that they can't overflow. With data_len 100 and buff_len
    // 32732, 104 bytes are cleared.
    std::int64_t clear = std::min<std::int64_t>(std::int64_t{buffer.data_len} + 4, std::int64_t{buffer.buff_len} + 8);
    std::memset(buffer.data.get(), 0, static_cast<std::size_t>(clear));
  } else {
    // Only a buffer without an area gets the fixed length; one that already has data keeps its own
    // size.
    buffer.data = AllocateArea(kSelectBuffLen);
    if (!buffer.HasData()) {
      return FailWithDetail(mcb, test, c, kRcBufferNotFound,
                            "Buffer=" + buffer.name + " BuffLen=" + std::to_string(kSelectBuffLen) + " malloc() failed.");
    }
    buffer.buff_len = static_cast<std::int32_t>(kSelectBuffLen);
    buffer.data_len = 0;
    if (LogOpen(mcb)) {
      InfoDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buffer.buff_len) + " bytes allocated");
    }
  }
  // Set last, so the state moves on only once the index, the set and the buffer that Run reads are
  // in place.
  c.state = CMD_RUN;
  return 0;
}

/// Message `index` (from 0) of the set, searched from the cursor when it lies before it.
const MsgSetTreeNode* LocateMessage(const MsgSetHdr& set, const MsgSetTreeNode* cursor, std::int32_t index) {
  if (index < 0 || set.msg_root.children.empty()) return nullptr;
  const MsgSetTreeNode* node = set.msg_root.children.front().get();
  // next_same leads only forward, so the cursor helps only when it stands before the index. With
  // the cursor on 5 and index 2 the search starts at the front; with the cursor on 2 and index 3
  // it takes one step.
  if (cursor != nullptr && cursor->occurrence < index) node = cursor;
  while (node != nullptr && node->occurrence != index) node = node->next_same;
  return node;
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, SelectBlk& c) {
  if (c.target == nullptr || c.msg_set == nullptr) return StepLogicError(mcb, test, c, kStep);
  WriteRun(mcb, test, kDisplay);
  VarInfoBlk* var = FindOrCreateVariable(mcb, test, VarType::kMqmd, c.mqmd.value_or(""), c.resolved_mqmd, std::nullopt);
  if (var == nullptr) return FailCommand(mcb, test, c, kRcDependentStep, CountedCommand::kPutMsg);
  BuffInfoBlk& buffer = *c.target;
  std::int32_t cc = 0;
  std::int32_t rc = 0;
  const MsgSetTreeNode* message = LocateMessage(*c.msg_set, c.cursor, c.msg_index);
  if (message != nullptr) {
    test.result = 0;
    // Generation can report failure in three ways: its return value, the test's result, or a
    // failed MCB. The result is cleared beforehand so that an earlier one is not taken for its
    // own.
    if (GenerateMessage(mcb, test, buffer, *message, var->Mqmd()) != 0 || test.result != 0 || mcb.Failed()) {
      test.result = 0;
      return FailCommand(mcb, test, c, kRcDependentStep);
    }
    // Moved only after the message was generated, so a failure leaves the cursor where it was.
    c.cursor = message;
  } else {
    // The old data is wiped while data_len still tells its size. Dropping the cursor makes a
    // following AUTO start again from the first message.
    if (buffer.data_len > 0) std::memset(buffer.data.get(), 0, static_cast<std::size_t>(buffer.data_len));
    buffer.data_len = 0;
    c.cursor = nullptr;
    cc = kCcHarnessFailure;
    rc = kRcNoMsgAvailable;
  }
  // The lists are applied whether or not a message was found. On break or continue the buffer
  // counts as empty, even if a message was just generated into it, and the step returns without
  // CompleteCommand.
  switch (ApplyReasonCodeLists(mcb, test, c, c, cc, rc)) {
    case ReasonCodeAction::kBreak:
    case ReasonCodeAction::kContinue:
      buffer.data_len = 0;
      test.last_data_len = 0;
      return 0;
    default: break;
  }
  if (LogOpen(mcb)) {
    InfoDetail(mcb, test, "Buffer=" + buffer.name + " BuffLen=" + std::to_string(buffer.buff_len) +
                              " DataLen=" + std::to_string(buffer.data_len) + " data loaded");
    InfoDetail(mcb, test, FormatQuotedData("Data=\"", kQuotedDataArea, buffer.data.get(), buffer.data_len));
  }
  test.last_data_len = buffer.data_len;
  return CompleteCommand(mcb, test, c, 0, 0);
}

}  // namespace

// The two phases share no locals: Initialise leaves the index, set and buffer in the SelectBlk,
// and Run picks them up there. The cursor in the same block carries the position on for AUTO.
std::int32_t ExecuteSelectCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<SelectBlk>(mcb, test, command, kStep, Initialise, Run);
}

}  // namespace korvane
