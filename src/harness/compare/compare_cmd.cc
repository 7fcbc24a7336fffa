// ExecuteCompareCmd: the initialise step resolves the settings, finds the buffer, loads the
// comparison, mask and regex files and compiles the pattern; the run step compares the RFH2
// variables and then the data, and ends the command by what it found.
#include "harness/compare/compare_cmd.h"

#include <memory>
#include <string>

#include "harness/commands/file_commands.h"
#include "harness/compare/compare_run.h"
#include "harness/compare/data_compare.h"
#include "harness/core/file_io.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/mqmd/rfh2_compare.h"
#include "harness/mqmd/rfh2_header.h"
#include "harness/msg/message_details.h"
#include "harness/results/results_recorder.h"
#include "harness/run/step_protocol.h"
#include "harness/values/builtins.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Checks a test's buffer in two steps that share the CompareRun held by the block.
// CompareInitialise fills it with resolved names, a buffer pointer, loaded files and a compiled
// pattern, then sets CMD_RUN. CompareRunStep checks the RFH2 variables if R1 is given, goes on to
// the data unless that check failed, and turns the verdict into an outcome count and completion
// codes. The data check uses one method: mask, else file, else regex.
constexpr CountedCommand kCounted = CountedCommand::kCompare;

// A failure of the initialise step: LastCC 2 and `rc`, one FailedCompare, -> CMD_FAILED.
std::int32_t InitialiseFailed(MCB& mcb, TestInfoBlk& test, CompareBlk& c, std::int32_t rc) {
  CountOutcome(mcb, test, kCounted, false);
  return FailCommand(mcb, test, c, rc);
}

// "dir/name", or the name alone when the directory is empty.
std::string FilePath(const std::string& dir, const std::string& name) {
  // Directory "data" and name "a.bin" give "data/a.bin"; with no directory, "a.bin" is opened as
  // written.
  return dir.empty() ? name : dir + "/" + name;
}

// One of the three files of the command. `kind` names it in the detail lines ("comparison mask
// file"), `tag` prefixes its two lengths ("CompMask"). False after the failure line.
bool LoadCompareFile(MCB& mcb, TestInfoBlk& test, const std::string& path, LoadedFile& file,
                     std::string_view kind, std::string_view tag) {
  const std::string what(kind);
  // A non-zero result means the load failed. The error number stays in mcb.last_file_error, which
  // the callers then use as the reason code, so nothing may overwrite it in between.
  if (LoadFile(mcb, path, file.data, file.buffer_length, file.file_length, false) != 0) {
    ErrorDetail(mcb, test, "Load of " + what + "=" + path + " failed errno=" + std::to_string(mcb.last_file_error));
    return false;
  }
  // CompareData selects its method by this flag and not by length, so a file that loads with no
  // bytes still takes part.
  file.loaded = true;
  InfoDetail(mcb, test, "Loaded " + what + "=" + path);
  InfoDetail(mcb, test, std::string(tag) + "BuffLen=" + std::to_string(file.buffer_length) + " " + std::string(tag) +
                            "Len=" + std::to_string(file.file_length));
  return true;
}

std::int32_t CompareInitialise(MCB& mcb, TestInfoBlk& test, CompareBlk& c) {
  WriteInitialise(mcb, test, c.Name());
  CountStarted(mcb, test, kCounted);
  // A new object drops the loaded flags and pattern of the previous execution. CompareData chooses
  // by them, so a reused object could compare against a file that this execution did not name.
  c.run = std::make_shared<CompareRun>();
  CompareRun& run = *c.run;
  if (!ResolveText(mcb, test, c.buffer, run.buffer_name)) return InitialiseFailed(mcb, test, c, kRcUnresolved);
  // The run step reads through this pointer later, so the buffer block must stay in place until
  // then.
  run.buffer = FindBuffer(test.buffers, run.buffer_name);
  if (run.buffer == nullptr) {
    ErrorDetail(mcb, test, "Unable to locate/allocate Buffer=" + run.buffer_name);
    return InitialiseFailed(mcb, test, c, kRcBufferNotFound);
  }
  if (!ResolveText(mcb, test, c.file, run.file) || !ResolveText(mcb, test, c.mask, run.mask) ||
      !ResolveText(mcb, test, c.regex, run.regex) || !ResolveText(mcb, test, c.dir, run.dir)) {
    return InitialiseFailed(mcb, test, c, kRcUnresolved);
  }
  InfoDetail(mcb, test, BufferText(run.buffer_name, run.buffer->buff_len, run.buffer->data_len));
  // An empty resolved name means the setting is not in use, and its load is skipped.
  if (!run.file.empty() &&
      !LoadCompareFile(mcb, test, FilePath(run.dir, run.file), run.comparison, "comparison file", "CompFile")) {
    return InitialiseFailed(mcb, test, c, mcb.last_file_error);
  }
  if (!run.mask.empty() &&
      !LoadCompareFile(mcb, test, FilePath(run.dir, run.mask), run.mask_file, "comparison mask file", "CompMask")) {
    return InitialiseFailed(mcb, test, c, mcb.last_file_error);
  }
  // The pattern is compiled even when a comparison file or mask is also loaded, so a bad pattern
  // fails the command although CompareData would prefer the others.
  if (!run.regex.empty()) {
    const std::string path = FilePath(run.dir, run.regex);
    if (!LoadCompareFile(mcb, test, path, run.regex_file, "comparison regex file", "CompRegex")) {
      return InitialiseFailed(mcb, test, c, mcb.last_file_error);
    }
    CompileResult compiled = CompilePattern(run.regex_file.Bytes());
    if (!compiled.pattern) {
      ErrorDetail(mcb, test, "PCRE compilation failed at offset " + std::to_string(compiled.error_offset) + ": " +
                                 compiled.error_text);
      // The file itself loaded, so there is no file error to report: the reason is 0 and the
      // detail line carries the cause.
      return InitialiseFailed(mcb, test, c, 0);
    }
    run.pattern = std::move(compiled.pattern);
    ErrorDetail(mcb, test, "Successfully compiled the comparison regex file=" + path);
  }
  SetTestCCRC(test, 0, 0);
  // Set last: every failure above returns first, so a partly filled run is not marked ready.
  c.state = CMD_RUN;
  return 0;
}

// RFH2="<name>" RFH2FolderCount=<n> RFH2FolderDataLen=<n> RFH2Len=<n>
std::string Rfh2Line(const VarInfoBlk& var, const RFH2InfoBlk& rfh2) {
  return "RFH2=" + Quoted(var.name) + " " +
         Rfh2Text(rfh2.folder_count, rfh2.folder_data_length,
                  rfh2.folder_data_length + static_cast<std::int32_t>(kRfh2FixedLength));
}

// The RFH2 variable named `name` of the test, or none after E079 (missing) or E080 (another type).
RFH2InfoBlk* FindRfh2(MCB& mcb, TestInfoBlk& test, const std::string& name, VarInfoBlk*& var) {
  // Set even when the result is null because of a wrong type, so callers must test the returned
  // pointer, not var.
  var = FindTestVariable(mcb, test, name);
  if (var == nullptr) {
    LogMsg(mcb, 79, test.number, name);
    return nullptr;
  }
  RFH2InfoBlk* rfh2 = var->type == VarType::kRfh2 ? var->Rfh2() : nullptr;
  if (rfh2 == nullptr) LogMsg(mcb, 80, test.number, name);
  return rfh2;
}

// What the run step found.
enum class Verdict { kMatched, kMismatch, kFailed };

// Every folder of the first RFH2 variable must occur in the second.
Verdict CompareRfh2Vars(MCB& mcb, TestInfoBlk& test, const CompareBlk& c) {
  VarInfoBlk* first_var = nullptr;
  VarInfoBlk* second_var = nullptr;
  // A failed first lookup returns before the second, so one missing variable logs one message.
  RFH2InfoBlk* first = FindRfh2(mcb, test, c.r1.value_or(""), first_var);
  if (first == nullptr) return Verdict::kFailed;
  RFH2InfoBlk* second = FindRfh2(mcb, test, c.r2.value_or(""), second_var);
  if (second == nullptr) return Verdict::kFailed;
  if (CompareRfh2(mcb, test, *first, *second) != 0) {
    ErrorDetail(mcb, test, Rfh2Line(*first_var, *first));
    ErrorDetail(mcb, test, Rfh2Line(*second_var, *second));
    // The difference lies between two headers, not at a byte position, so no offset or data is
    // passed.
    RecordMismatch(mcb, test, {Rfh2Line(*first_var, *first), Rfh2Line(*second_var, *second)}, std::nullopt, {}, {}, {});
    return Verdict::kMismatch;
  }
  InfoDetail(mcb, test, "RFH2 folder data matched");
  InfoDetail(mcb, test, Rfh2Line(*first_var, *first));
  InfoDetail(mcb, test, Rfh2Line(*second_var, *second));
  return Verdict::kMatched;
}

// Compares the buffer by the first method available. With no file, mask or pattern it reports a
// match, which lets a command that names just RFH2 variables succeed.
Verdict CompareData(MCB& mcb, TestInfoBlk& test, CompareRun& run) {
  const BuffInfoBlk& buffer = *run.buffer;
  // The view takes its length from data_len, so zero bytes inside binary data do not end it. A
  // buffer without data is compared as empty text.
  const std::string_view data =
      buffer.HasData() ? std::string_view(reinterpret_cast<const char*>(buffer.data.get()),
                                          static_cast<std::size_t>(buffer.data_len))
                       : std::string_view{};
  CompareOutcome outcome;
  // Tested before the plain file, because with both loaded the file branch would otherwise win and
  // the mask would be ignored.
  if (run.mask_file.loaded) {
    outcome = CompareMaskedData(data, run.comparison.Bytes(), run.mask_file.Bytes());
  } else if (run.comparison.loaded) {
    outcome = CompareFileData(data, run.comparison.Bytes());
  } else if (run.pattern) {
    outcome = CompareRegex(*run.pattern, run.regex_file.Bytes(), data);
  } else {
    return Verdict::kMatched;
  }
  for (const std::string& line : outcome.errors) ErrorDetail(mcb, test, line);
  if (!outcome.matched) {
    RecordMismatch(mcb, test, outcome.errors, outcome.offset, data, run.comparison.Bytes(),
                   run.mask_file.loaded ? run.mask_file.Bytes() : std::string_view{});
    return Verdict::kMismatch;
  }
  InfoDetail(mcb, test, outcome.info);
  return Verdict::kMatched;
}

std::int32_t CompareRunStep(MCB& mcb, TestInfoBlk& test, CompareBlk& c) {
  WriteRun(mcb, test, c.Name());
  // Both tests are needed: an initialise step that found no buffer leaves a run object whose
  // buffer is null.
  if (!c.run || c.run->buffer == nullptr) return StepLogicError(mcb, test, c, "ExecuteCompareCmd");
  CompareRun& run = *c.run;
  // Starting as matched lets the data check go ahead when R1 is missing or empty.
  Verdict verdict = Verdict::kMatched;
  if (c.r1 && !c.r1->empty()) verdict = CompareRfh2Vars(mcb, test, c);
  if (verdict == Verdict::kMatched) verdict = CompareData(mcb, test, run);
  switch (verdict) {
    case Verdict::kMatched:
      // Frees the compiled pattern on a match; after a mismatch it stays until the next initialise
      // step replaces the run.
      run.pattern.reset();
      CountOutcome(mcb, test, kCounted, true);
      return CompleteCommand(mcb, test, c, 0, 0);
    // A missing or wrongly typed RFH2 variable fails the command even with log_and_continue, which
    // covers mismatches alone.
    case Verdict::kFailed:
      CountOutcome(mcb, test, kCounted, false);
      return FailCommand(mcb, test, c, kRcDependentStep);
    case Verdict::kMismatch:
      break;
  }
  // Counted as failed before log_and_continue is looked at, so a suppressed mismatch still shows
  // in the counts.
  CountOutcome(mcb, test, kCounted, false);
  if (!c.log_and_continue) return FailCommand(mcb, test, c, kRcCompareMismatch);
  ErrorDetail(mcb, test, "Compare error suppressed. LogAndContinue specified");
  // The command completes instead of failing, yet passes on the mismatch reason that the failing
  // path would give.
  return CompleteCommand(mcb, test, c, kCcHarnessFailure, kRcCompareMismatch);
}

}  // namespace

std::int32_t ExecuteCompareCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<CompareBlk>(mcb, test, command, "ExecuteCompareCmd", CompareInitialise, CompareRunStep);
}

}  // namespace korvane
