// Covered by file_commands_test.cc and the file_* end-to-end cases.
#include <string>
#include <string_view>

#include "harness/commands/file_commands.h"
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
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Writes a buffer's data or a variable's value to a file, and optionally an MQMD and an RFH2
// variable to files of their own. Initialise resolves the names and settles the source: a null
// blk.source means the text in data_var_text, and SourceOf gives both kinds the same form for
// logging and writing. Run does its saves in a single call without waiting, and passes the result
// of each through ApplyLists, which can end the step early or let a failure count as a success.
constexpr std::string_view kStepName = "ExecutePutFileCmd";
constexpr std::string_view kDisplay = "PutFile";
constexpr CountedCommand kPut = CountedCommand::kPutFile;
constexpr std::string_view kDataVarBuffer = "TempDataVarBuffer";
constexpr std::int32_t kRcDataVarMissing = 9980;

std::int32_t Fail(MCB& mcb, TestInfoBlk& test, PutFileBlk& blk, std::int32_t rc) {
  return FailWithReason(mcb, test, blk, kPut, rc);
}

// What the command writes: the named buffer's data, or the DataVar's value.
struct Source {
  // The name and data are views into the block or the buffer, so a Source is valid only while
  // neither is changed.
  std::string_view name;
  std::string_view data;
  std::int32_t buff_len = 0;
};

// A DataVar text of hello gives the name TempDataVarBuffer with a buffer length and a data length
// of 5.
Source SourceOf(const PutFileBlk& blk) {
  if (blk.source == nullptr) {
    const auto len = static_cast<std::int32_t>(blk.data_var_text.size());
    return {kDataVarBuffer, blk.data_var_text, len};
  }
  const BuffInfoBlk& b = *blk.source;
  const auto* bytes = reinterpret_cast<const char*>(b.data.get());
  // A buffer without an area gives an empty view whatever its data_len says.
  return {b.name, bytes == nullptr ? std::string_view() : std::string_view(bytes, static_cast<std::size_t>(b.data_len)),
          b.buff_len};
}

std::string SourceText(const Source& s) {
  return BufferText(s.name, s.buff_len, static_cast<std::int32_t>(s.data.size()));
}

std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, PutFileBlk& blk) {
  WriteInitialise(mcb, test, kDisplay);
  test.last_data_len = 0;
  CountStarted(mcb, test, kPut);
  blk.start_time = static_cast<std::int64_t>(mcb.clock->Now());
  // Both are reset because SourceOf chooses by the pointer alone: one left from an earlier pass
  // would hide a DataVar.
  blk.source = nullptr;
  blk.data_var_text.clear();
  if (!ResolveText(mcb, test, blk.buffer, blk.resolved_buffer)) return Fail(mcb, test, blk, kRcUnresolved);
  // A non-empty DataVar takes precedence and the buffer is then not looked up, though its name
  // must still have resolved above.
  if (blk.data_var && !blk.data_var->empty()) {
    if (!ResolveName(mcb, test, blk.data_var, blk.resolved_data_var)) return Fail(mcb, test, blk, kRcUnresolved);
    const VarInfoBlk* var = FindTestVariable(mcb, test, blk.resolved_data_var);
    if (var == nullptr) {
      LogMsg(mcb, 184, test.number, blk.resolved_data_var);
      return Fail(mcb, test, blk, kRcDataVarMissing);
    }
    // A variable without a value is written as empty text, not treated as missing.
    blk.data_var_text = var->value.value_or("");
  } else {
    blk.source = FindBuffer(test.buffers, blk.resolved_buffer);
    if (blk.source == nullptr) {
      ErrorDetail(mcb, test, "Unable to locate/allocate Buffer=" + blk.resolved_buffer);
      return Fail(mcb, test, blk, kRcBufferNotFound);
    }
  }
  if (!ResolveText(mcb, test, blk.file, blk.resolved_file) ||
      !ResolveText(mcb, test, blk.mqmd_file, blk.resolved_mqmd_file) ||
      !ResolveText(mcb, test, blk.rfh2_file, blk.resolved_rfh2_file) ||
      !ResolveText(mcb, test, blk.dir, blk.resolved_dir)) {
    return Fail(mcb, test, blk, kRcUnresolved);
  }
  // Only the test's record says NONE; resolved_file stays empty, and Run skips the data file on
  // that.
  test.last_file = blk.resolved_file.empty() ? "NONE" : blk.resolved_file;
  test.last_dir = blk.resolved_dir;
  if (!ResolveName(mcb, test, blk.mqmd, blk.resolved_mqmd) || !ResolveName(mcb, test, blk.rfh2, blk.resolved_rfh2)) {
    return Fail(mcb, test, blk, kRcUnresolved);
  }
  InfoDetail(mcb, test, "Dir=" + blk.resolved_dir + " File=" + blk.resolved_file);
  InfoDetail(mcb, test, SourceText(SourceOf(blk)));
  SetTestCCRC(test, 0, 0);
  blk.state = CMD_RUN;
  return 0;
}

enum class Outcome { kDone, kLeft, kEnded };  // go on / a list moved the test / the step ended

// The reason-code lists over the errno of one file operation (0 after a success, the sound form of
// the saved errno). `ok` becomes true when SuppressRC lists the code.
Outcome ApplyLists(MCB& mcb, TestInfoBlk& test, PutFileBlk& blk, bool& ok, std::int32_t& rc) {
  std::int32_t cc = 0;
  switch (ApplyReasonCodeLists(mcb, test, blk, blk, cc, rc)) {
    case ReasonCodeAction::kBreak:
    case ReasonCodeAction::kContinue:
      SetTestCCRC(test, kCcHarnessFailure, test.last_rc);
      return Outcome::kLeft;
    // The flag belongs to the caller, so a listed failure carries on along the success path.
    case ReasonCodeAction::kSuppressed: ok = true; return Outcome::kDone;
    case ReasonCodeAction::kNone: return Outcome::kDone;
  }
  return Outcome::kDone;
}

// The errno of a failed save; a failure before anything was written (a missing variable) has none
// and gives 9990, so a failure is never reported with reason code 0.
std::int32_t FailureCode(const MCB& mcb) { return mcb.last_file_error != 0 ? mcb.last_file_error : kRcDependentStep; }

std::int32_t Run(MCB& mcb, TestInfoBlk& test, PutFileBlk& blk) {
  WriteRun(mcb, test, kDisplay);
  const Source source = SourceOf(blk);
  const std::string path = JoinFilePath(blk.resolved_dir, blk.resolved_file);
  if (!blk.resolved_file.empty()) {
    // Cleared so that FailureCode sees an error from this save, not one from an earlier file
    // operation.
    mcb.last_file_error = 0;
    bool ok = SaveFile(mcb, path, source.data, true, blk.append) == 0;
    std::int32_t rc = ok ? 0 : FailureCode(mcb);
    // ApplyLists takes rc by reference, so the code to report is kept aside: a save that fails
    // with 13 is still reported as 13 if the lists change rc.
    const std::int32_t failed_rc = rc;
    // Returns with neither an outcome counted nor the command completed here.
    if (ApplyLists(mcb, test, blk, ok, rc) == Outcome::kLeft) return 0;
    if (!ok) {
      ErrorDetail(mcb, test, "Failed to put file=" + path + " errno=" + std::to_string(failed_rc));
      SetTestCCRC(test, kCcHarnessFailure, failed_rc);
      return CountFailure(mcb, test, blk, kPut, true);
    }
    InfoDetail(mcb, test, "Put file=" + path);
    InfoDetail(mcb, test, SourceText(source));
    InfoDetail(mcb, test, FormatQuotedData("Data=\"", kQuotedDataArea, source.data.data(),
                                           static_cast<std::int64_t>(source.data.size())));
  } else {
    InfoDetail(mcb, test, "No buffer to file operation executed. The <File> element of <PutFile> was not specified");
  }
  using Saver = int (*)(MCB&, TestInfoBlk&, const std::string&, const std::string&, const std::string&, bool);
  // Both savers have the same signature, so one loop applies the same rules to them, MQMD first.
  // The file and var members are references into blk, which outlives the table.
  const struct {
    const std::string& file;
    const std::string& var;
    Saver save;
  } savers[] = {{blk.resolved_mqmd_file, blk.resolved_mqmd, SaveMQMDFile},
                {blk.resolved_rfh2_file, blk.resolved_rfh2, SaveRFH2File}};
  for (const auto& s : savers) {
    if (s.file.empty()) continue;
    mcb.last_file_error = 0;
    bool ok = s.save(mcb, test, s.var, s.file, blk.resolved_dir, blk.append) == 0;
    std::int32_t rc = ok ? 0 : FailureCode(mcb);
    const std::int32_t failed_rc = rc;
    // Files written earlier in this call stay written when a later one stops the step.
    if (ApplyLists(mcb, test, blk, ok, rc) == Outcome::kLeft) return 0;
    if (!ok) {
      SetTestCCRC(test, kCcHarnessFailure, failed_rc);
      return CountFailure(mcb, test, blk, kPut, false);
    }
  }
  // Set even when no data file was named, so it gives the length of the source, not of what was
  // written.
  test.last_data_len = static_cast<std::int32_t>(source.data.size());
  CountOutcome(mcb, test, kPut, true);
  return CompleteCommand(mcb, test, blk, 0, 0);
}

}  // namespace

std::int32_t ExecutePutFileCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<PutFileBlk>(mcb, test, command, kStepName, Initialise, Run);
}

}  // namespace korvane
