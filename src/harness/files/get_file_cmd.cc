// Covered by file_commands_test.cc and the file_* end-to-end cases.
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "harness/commands/file_commands.h"
#include "harness/core/control_info_blk.h"
#include "harness/core/file_io.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/files/control_block_files.h"
#include "harness/files/file_commands.h"
#include "harness/log/catalogue.h"
#include "harness/msg/message_details.h"
#include "harness/run/reason_codes.h"
#include "harness/run/step_protocol.h"
#include "harness/values/builtins.h"
#include "harness/values/find_or_create.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Reads a file into a test buffer, trying again until it succeeds or a deadline passes. Initialise
// resolves the command's text, finds or creates the buffer and stores the start, give-up and
// next-report times in the block; Run then makes one attempt per call and returns 0 without
// completing while the file cannot be read yet. The errno of an attempt goes through the
// reason-code lists before the wait logic sees it. MQMD and RFH2 files are loaded only after the
// data file has been read.
constexpr std::string_view kStepName = "ExecuteGetFileCmd";
constexpr std::string_view kDisplay = "GetFile";
constexpr CountedCommand kGet = CountedCommand::kGetFile;
constexpr std::int32_t kUseTestMaxWait = -1;

std::int32_t Fail(MCB& mcb, TestInfoBlk& test, GetFileBlk& blk, std::int32_t rc) {
  return FailWithReason(mcb, test, blk, kGet, rc);
}

std::int64_t Now(MCB& mcb) { return static_cast<std::int64_t>(mcb.clock->Now()); }

std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, GetFileBlk& blk) {
  WriteInitialise(mcb, test, kDisplay);
  // Run sets the length again only on success, so a failed or waiting step does not show the
  // previous command's length.
  test.last_data_len = 0;
  CountStarted(mcb, test, kGet);
  // Cleared before the first return, because a block that is initialised again would otherwise
  // keep the earlier pointer, and Run tells an unprepared block by its null target.
  blk.target = nullptr;
  if (!ResolveText(mcb, test, blk.buffer, blk.resolved_buffer)) return Fail(mcb, test, blk, kRcUnresolved);
  blk.target = LocateOrCreateBuffer(mcb, test, blk.resolved_buffer);
  if (blk.target == nullptr) {
    ErrorDetail(mcb, test, "Unable to locate/allocate BIB Buffer=" + blk.resolved_buffer);
    return Fail(mcb, test, blk, kRcBufferNotFound);
  }
  std::string max_wait;
  if (!ResolveText(mcb, test, blk.file, blk.resolved_file) ||
      !ResolveText(mcb, test, blk.mqmd_file, blk.resolved_mqmd_file) ||
      !ResolveText(mcb, test, blk.rfh2_file, blk.resolved_rfh2_file) ||
      !ResolveText(mcb, test, blk.dir, blk.resolved_dir) || !ResolveText(mcb, test, blk.cmd_max_wait, max_wait)) {
    return Fail(mcb, test, blk, kRcUnresolved);
  }
  InfoDetail(mcb, test, "Dir=" + blk.resolved_dir + " File=" + blk.resolved_file);
  InfoDetail(mcb, test, "Buffer=" + blk.resolved_buffer);
  test.last_file = blk.resolved_file;
  test.last_dir = blk.resolved_dir;

  const std::optional<std::int32_t> wait = ConvertNumber<std::int32_t>(mcb, test, max_wait, "CmdMaxWait");
  if (!wait) {
    ErrorDetail(mcb, test, "CmdMaxWait=" + max_wait + " not numeric");
    return Fail(mcb, test, blk, kRcNotNumeric);
  }
  // A start of 1000 with a wait of 30 gives up at 1030. A wait of 0 puts the deadline at the
  // start, which still allows one attempt because Run reads before it compares times. Without a
  // control block the test-wide limit is 60.
  blk.max_wait = *wait == kUseTestMaxWait ? (mcb.control ? mcb.control->test_max_wait : 60) : *wait;
  blk.start_time = Now(mcb);
  blk.give_up_time = blk.start_time + blk.max_wait;
  // Equal to the start, so the first failed attempt is reported at once.
  blk.next_report_time = blk.start_time;

  if (!ResolveName(mcb, test, blk.mqmd, blk.resolved_mqmd) || !ResolveName(mcb, test, blk.rfh2, blk.resolved_rfh2)) {
    return Fail(mcb, test, blk, kRcUnresolved);
  }
  SetTestCCRC(test, 0, 0);
  blk.state = CMD_RUN;
  return 0;
}

// One attempt to read the file into the buffer: 0, or the errno of the failure. A failed attempt
// leaves the buffer empty.
std::int32_t LoadIntoBuffer(MCB& mcb, BuffInfoBlk& buffer, const std::string& path) {
  std::vector<char> data;
  std::int32_t buffer_length = 0;
  std::int32_t file_length = 0;
  // Released before the read, so no return path below can leave the previous file's data behind.
  buffer.Release();
  if (LoadFile(mcb, path, data, buffer_length, file_length, false) != 0) {
    // The fallback keeps a failure from returning 0, which Run takes as a successful read.
    return mcb.last_file_error != 0 ? mcb.last_file_error : EIO;
  }
  ByteArea area = AllocateArea(buffer_length);
  if (!area) {
    mcb.last_file_error = ENOMEM;
    return ENOMEM;
  }
  // The area is sized by buffer_length, but only file_length bytes come from the file. An empty
  // file skips the copy, since data() of an empty vector may be null.
  if (file_length > 0) std::memcpy(area.get(), data.data(), static_cast<std::size_t>(file_length));
  buffer.data = std::move(area);
  buffer.buff_len = buffer_length;
  buffer.data_len = file_length;
  return 0;
}

// The variable `name` of the test (made when missing) for a block of `type`; none after a detail line.
VarInfoBlk* TargetVariable(MCB& mcb, TestInfoBlk& test, VarType type, const OptText& written, const std::string& name) {
  VarInfoBlk* var = FindOrCreateVariable(mcb, test, type, written.value_or(name), name, std::nullopt);
  // A variable of that name may already exist with another type, and its object must not be
  // replaced by a block of the wrong kind.
  if (var != nullptr && var->type != type) {
    ErrorDetail(mcb, test, VarRef(*var) + " is a " + VarTypeWord(var->type) + " variable, not a " +
                               VarTypeWord(type) + " variable");
    return nullptr;
  }
  return var;
}

// One MQMD or RFH2 file into the variable `name` (made when missing); the variable's block is the
// new one, or none after a failure. False after a failure.
template <typename Block>
bool LoadInto(MCB& mcb, TestInfoBlk& test, VarType type, const OptText& written, const std::string& name,
              const std::string& file, const std::string& dir,
              int (*load)(MCB&, TestInfoBlk&, std::unique_ptr<Block>&, const std::string&, const std::string&)) {
  VarInfoBlk* var = TargetVariable(mcb, test, type, written, name);
  if (var == nullptr) return false;
  std::unique_ptr<Block> block;
  const int loaded = load(mcb, test, block, file, dir);
  var->object = std::move(block);
  return loaded == 0;
}

// The MQMD and RFH2 files named by the command, into their variables. False after a failure.
bool LoadControlBlocks(MCB& mcb, TestInfoBlk& test, GetFileBlk& blk) {
  const bool mqmd = !blk.resolved_mqmd_file.empty();
  const bool rfh2 = !blk.resolved_rfh2_file.empty();
  if (mqmd && !LoadInto<MQMDInfoBlk>(mcb, test, VarType::kMqmd, blk.mqmd, blk.resolved_mqmd, blk.resolved_mqmd_file,
                                     blk.resolved_dir, LoadMQMDFile)) {
    return false;
  }
  if (rfh2 && !LoadInto<RFH2InfoBlk>(mcb, test, VarType::kRfh2, blk.rfh2, blk.resolved_rfh2, blk.resolved_rfh2_file,
                                     blk.resolved_dir, LoadRFH2File)) {
    return false;
  }
  // Both messages wait until both loads have passed: if the RFH2 file fails, the MQMD variable has
  // already been replaced without this message.
  if (mqmd) InfoDetail(mcb, test, "MQMDFile values have been loaded");
  if (rfh2) {
    const RFH2InfoBlk& r = *FindTestVariable(mcb, test, blk.resolved_rfh2)->Rfh2();
    InfoDetail(mcb, test, Rfh2Text(r.folder_count, r.folder_data_length, r.folder_data_length + 36));
  }
  return true;
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, GetFileBlk& blk) {
  if (blk.target == nullptr) return StepLogicError(mcb, test, blk, kStepName);
  BuffInfoBlk& buffer = *blk.target;
  // Taken once before the read, so the elapsed time in the message and both time checks below use
  // the same instant, however long the read takes.
  const std::int64_t now = Now(mcb);
  // With a limit of 30 and 12 elapsed this reads MaxWait=30:12.
  const std::string suffix = " MaxWait=" + std::to_string(blk.max_wait) + ":" + std::to_string(now - blk.start_time);
  const std::string path = JoinFilePath(blk.resolved_dir, blk.resolved_file);

  std::int32_t rc = LoadIntoBuffer(mcb, buffer, path);
  std::int32_t cc = 0;
  const ReasonCodeLists& lists = blk.reason_codes;
  // The break and continue paths return before the other WriteRun calls, so their run line is
  // written here. The match uses the raw errno, because ApplyReasonCodeLists takes rc by reference
  // and can change it.
  if (MatchReasonCode(lists.break_on, rc) || MatchReasonCode(lists.continue_on, rc)) WriteRun(mcb, test, kDisplay, suffix);
  switch (ApplyReasonCodeLists(mcb, test, blk, blk, cc, rc)) {
    case ReasonCodeAction::kBreak:
    case ReasonCodeAction::kContinue:
      buffer.data_len = 0;
      SetTestCCRC(test, kCcHarnessFailure, test.last_rc);
      return 0;
    case ReasonCodeAction::kSuppressed: buffer.data_len = 0; break;
    case ReasonCodeAction::kNone: break;
  }

  if (rc == 0) {
    WriteRun(mcb, test, kDisplay, suffix);
    InfoDetail(mcb, test, "Got file=" + path);
    InfoDetail(mcb, test, BufferText(buffer.name, buffer.buff_len, buffer.data_len));
    InfoDetail(mcb, test, FormatQuotedData("Data=\"", kQuotedDataArea, buffer.data.get(), buffer.data_len));
    // The buffer keeps the file's data in this case, but last_data_len stays 0 and CompleteCommand
    // is not reached.
    if (!LoadControlBlocks(mcb, test, blk)) return Fail(mcb, test, blk, kRcDependentStep);
    test.last_data_len = buffer.data_len;
    CountOutcome(mcb, test, kGet, true);
    return CompleteCommand(mcb, test, blk, 0, 0);
  }
  // Checked after the attempt: with a deadline of 1030, a failure at 1029 waits on and one at 1030
  // ends the step.
  if (now >= blk.give_up_time) {
    WriteRun(mcb, test, kDisplay, suffix);
    ErrorDetail(mcb, test, "Get file=" + path + " failed errno=" + std::to_string(rc));
    ErrorDetail(mcb, test, "MaxWait interval=" + std::to_string(blk.max_wait) + " expired");
    SetTestCCRC(test, kCcHarnessFailure, rc);
    return CountFailure(mcb, test, blk, kGet, true);
  }
  if (now >= blk.next_report_time) {
    WriteRun(mcb, test, kDisplay, suffix);
    InfoDetail(mcb, test, "Waiting for file=" + path + " errno=" + std::to_string(rc));
    // Spaces out the waiting messages: with the default of 5, a report at 1000 keeps later failed
    // attempts silent until 1005.
    blk.next_report_time = now + (mcb.control ? mcb.control->next_log_msg_interval : 5);
  }
  SetTestCCRC(test, kCcHarnessFailure, rc);
  return 0;  // still waiting: the no-progress flag stays as it is
}

}  // namespace

std::int32_t ExecuteGetFileCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  const std::int32_t state = command.state;
  const bool known = state == CMD_INITIALISE || state == CMD_RUN || state == CMD_COMPLETED || state == CMD_FAILED;
  // A state outside these four is counted as an unsuccessful outcome before dispatch; the cast
  // keeps a block of another type from being counted as a GetFile.
  if (!known && dynamic_cast<GetFileBlk*>(&command) != nullptr) CountOutcome(mcb, test, kGet, false);
  return DispatchStep<GetFileBlk>(mcb, test, command, kStepName, Initialise, Run);
}

}  // namespace korvane
