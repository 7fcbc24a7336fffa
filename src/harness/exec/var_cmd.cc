// Covered by var_cmd_test.cc.
#include "harness/exec/var_cmd.h"

#include <optional>
#include <string>
#include <string_view>

#include "harness/commands/variable_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/random_num.h"
#include "harness/exec/step_details.h"
#include "harness/exec/store_value.h"
#include "harness/log/catalogue.h"
#include "harness/mqmd/rfh2_folders.h"
#include "harness/run/step_protocol.h"
#include "harness/values/builtins.h"
#include "harness/values/find_or_create.h"
#include "harness/values/list_info.h"
#include "harness/values/resolve.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

constexpr std::string_view kStepName = "ExecuteVarCmd";

// Initialise calls this before it sets resolved_name, so its line shows what the field held until
// then; the line written by Run shows the resolved name.
std::string NameSuffix(const VarBlk& blk) {
  return " Name=" + Quoted(blk.name.value_or("")) + " ResName=" + Quoted(blk.resolved_name);
}

// Resolves a text of the command (logging on); none after a failure (the resolver has reported it).
std::optional<std::string> Resolve(MCB& mcb, TestInfoBlk& test, const SettingText& text) {
  // An absent setting and an empty one reach the resolver alike, so callers cannot tell them
  // apart.
  std::optional<std::string> out;
  if (ResolveValue(mcb, test, out, text.value_or(""), true) != 0 || !out) return std::nullopt;
  return out;
}

// The common ending of a successful run. It clears no_progress just as Initialise does on its way
// to CMD_RUN.
std::int32_t Completed(MCB& mcb, CommandBlk& command) {
  mcb.no_progress = false;
  command.state = CMD_COMPLETED;
  return 0;
}

// "... was assigned the value "<stored>" Format="<format>"": the Num, Double and RandomNum lines.
std::string AssignedLine(const VarInfoBlk& var, std::string_view opening, std::string_view stored) {
  return VarRef(var) + " " + std::string(opening) + " " + Quoted(stored) + " Format=" + Quoted(var.format.value_or(""));
}

// Takes the block from CMD_INITIALISE to CMD_RUN. It resolves the name, finds or creates the
// variable and, for a RandomNum, fixes the bounds as numbers. Run relies on target, from_value and
// to_value being set here, so CMD_RUN is assigned only after every check has passed.
std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, VarBlk& blk) {
  WriteInitialise(mcb, test, blk.Name(), NameSuffix(blk));
  std::optional<std::string> resolved;
  if (ResolveSubscript(mcb, test, resolved, blk.name.value_or(""), true) != 0 || !resolved) {
    return FailCommand(mcb, test, blk, kRcUnresolved);
  }
  blk.resolved_name = *resolved;
  std::optional<std::string_view> format;
  // An empty format counts as none given, so FindOrCreateVariable receives no value instead of an
  // empty text.
  if (blk.format && !blk.format->empty()) format = *blk.format;
  blk.target = FindOrCreateVariable(mcb, test, blk.var_type, blk.name.value_or(""), blk.resolved_name, format);
  if (blk.target == nullptr) return FailCommand(mcb, test, blk, kRcDependentStep);

  if (blk.var_type == VarType::kRandomNum) {
    // Both bounds are resolved before either is converted, so a To that does not resolve is
    // reported ahead of a From that is not numeric.
    std::optional<std::string> from = Resolve(mcb, test, blk.from);
    if (!from) return FailCommand(mcb, test, blk, kRcUnresolved);
    std::optional<std::string> to = Resolve(mcb, test, blk.to);
    if (!to) return FailCommand(mcb, test, blk, kRcUnresolved);
    std::optional<std::int32_t> from_value = ConvertNumber<std::int32_t>(mcb, test, *from, blk.resolved_name);
    if (!from_value) return FailCommand(mcb, test, blk, kRcNotNumeric);
    std::optional<std::int32_t> to_value = ConvertNumber<std::int32_t>(mcb, test, *to, blk.resolved_name);
    if (!to_value) return FailCommand(mcb, test, blk, kRcNotNumeric);
    blk.from_value = *from_value;
    blk.to_value = *to_value;
    // Equal bounds are refused too: From=5 To=5 fails, while From=5 To=6 is the narrowest range
    // accepted. ScaleRandom can therefore count on from being below to.
    if (blk.from_value >= blk.to_value) {
      LogMsg(mcb, 116, test.number, blk.resolved_name, blk.from_value, blk.to_value);
      // The two successful conversions left the result at 0, so the failure has to be recorded by
      // hand.
      test.result = -1;
      return FailCommand(mcb, test, blk, kRcNotNumeric);
    }
  }
  mcb.no_progress = false;
  blk.state = CMD_RUN;
  return 0;
}

// The store has already been tried when this is called; it only turns a refusal into a failed
// command. Callers need just zero or non-zero.
std::int32_t Store(MCB& mcb, TestInfoBlk& test, VarBlk& blk, const Formatted& stored) {
  if (!stored.text) return FailWithDetail(mcb, test, blk, kRcDependentStep, StoreFailureText(*blk.target, stored));
  return 0;
}

// Num (T = int32_t, ParseInteger) and Double (T = double, ParseDouble).
template <typename T>
std::int32_t RunNumber(MCB& mcb, TestInfoBlk& test, VarBlk& blk, VarInfoBlk& var) {
  std::optional<std::string> text = Resolve(mcb, test, blk.value);
  if (!text) return FailCommand(mcb, test, blk, kRcUnresolved);
  std::optional<T> n = ConvertNumber<T>(mcb, test, *text, var.name);
  // For a variable N and the text abc the detail reads: %N% is not numeric "abc".
  if (!n) return FailWithDetail(mcb, test, blk, kRcDependentStep, VarRef(var) + " is not numeric " + Quoted(*text));
  Formatted stored = StoreInVariable(var, *n);
  if (Store(mcb, test, blk, stored) != 0) return -1;
  // Shows the printed text, not the number: 12 through "%04d" is logged as "0012".
  InfoDetail(mcb, test, AssignedLine(var, "number was assigned the value", *stored.text));
  return Completed(mcb, blk);
}

std::int32_t RunStr(MCB& mcb, TestInfoBlk& test, VarBlk& blk, VarInfoBlk& var) {
  std::optional<std::string> text = Resolve(mcb, test, blk.value);
  if (!text) return FailCommand(mcb, test, blk, kRcUnresolved);
  // An empty value for a date or time builtin asks for a refresh from the clock. A non-empty value
  // for such a name, or an empty one for another variable, is stored as it stands.
  if (text->empty() && IsDateTimeBuiltinName(var.name)) {
    BuiltinSource now;
    now.time = mcb.clock->Now();
    if (RefreshBuiltinVar(mcb, &test, test.variables, var.name, now) != 0) {
      return FailCommand(mcb, test, blk, kRcDependentStep);
    }
  } else {
    Formatted stored = StoreInVariable(var, std::string_view(*text));
    if (Store(mcb, test, blk, stored) != 0) return -1;
  }
  // Read back from the variable because the refresh branch has no Formatted to take the text from.
  InfoDetail(mcb, test, VarRef(var) + " string was assigned the value " + Quoted(var.value.value_or("")));
  return Completed(mcb, blk);
}

std::int32_t RunRandomNum(MCB& mcb, TestInfoBlk& test, VarBlk& blk, VarInfoBlk& var) {
  // Seeding happens once per block. If the block runs again with the flag still set, it goes on
  // drawing; seeding from a fixed value each time would give the same draw again.
  if (!blk.seeded) {
    std::optional<std::string> text = Resolve(mcb, test, blk.value);
    if (!text) return FailCommand(mcb, test, blk, kRcUnresolved);
    std::int32_t seed = 0;
    if (!text->empty()) {
      std::optional<std::int32_t> n = ConvertNumber<std::int32_t>(mcb, test, *text, var.name);
      if (!n) {
        return FailWithDetail(mcb, test, blk, kRcDependentStep, VarRef(var) + " seed value is not numeric " + Quoted(*text));
      }
      seed = *n;
    } else {
      // Without a seed text the clock supplies one, so the sequence depends on when the command
      // runs.
      seed = static_cast<std::int32_t>(mcb.clock->Now());
    }
    SeedRandom(mcb.random_state, seed);
    // The first draw after seeding is discarded. With seed 12345 that is 7584; the next draw,
    // 19164, is the one used, and for 1 to 6 it gives 1 + trunc(0.58486 * 6) = 4.
    DrawRandom(mcb.random_state);
    blk.seeded = true;
    // Only printed, never stored: the variable does not take the seed as its value. If the format
    // refuses it, the log shows plain decimal and the command goes on.
    Formatted shown = FormatForVariable(var, seed);
    InfoDetail(mcb, test,
               AssignedLine(var,
                            "random number with range From=" + Quoted(std::to_string(blk.from_value)) +
                                " To=" + Quoted(std::to_string(blk.to_value)) + " was assigned the seed value",
                            shown.text.value_or(std::to_string(seed))));
  }
  // The state is shared through the MCB, so a draw or a seeding by another RandomNum command in
  // between changes what comes next.
  const std::int32_t value = ScaleRandom(DrawRandom(mcb.random_state), blk.from_value, blk.to_value);
  Formatted stored = StoreInVariable(var, value);
  if (Store(mcb, test, blk, stored) != 0) return -1;
  InfoDetail(mcb, test, AssignedLine(var, "random number was assigned the value", *stored.text));
  return Completed(mcb, blk);
}

// The list, descriptor or header the parser gathered for the command, or none.
template <typename Object>
const Object* ObjectOf(const VarBlk& blk) {
  // A block holding another kind of object and one holding an empty pointer both give null. The
  // block keeps ownership.
  const auto* held = std::get_if<std::unique_ptr<Object>>(&blk.object);
  return held != nullptr ? held->get() : nullptr;
}

// Where each object keeps the file it names.
const std::optional<std::string>& FileText(const ListInfoBlk& o) { return o.list_file; }
const std::optional<std::string>& FileText(const MQMDInfoBlk& o) { return o.mqmd_file; }
const std::optional<std::string>& FileText(const RFH2InfoBlk& o) { return o.rfh2_file; }

// List, MQMD and RFH2: the variable's object, the command's own object and the file that the command
// names (resolved and read first, when given), handed to `apply`. A variable of another type, a text
// that does not resolve (9982) and a file that cannot be read (9990) fail the command.
template <typename Object>
std::int32_t RunObject(MCB& mcb, TestInfoBlk& test, VarBlk& blk, VarInfoBlk& var, VarType type,
                       void (*apply)(MCB&, const TestInfoBlk&, const VarBlk&, Object& held, const Object* read,
                                     const Object& own)) {
  // Tests the object the variable really holds, not its type field. An empty pointer fails in the
  // same way, which the dereference of slot further down relies on.
  auto* slot = std::get_if<std::unique_ptr<Object>>(&var.object);
  if (slot == nullptr || !*slot) {
    return FailWithDetail(mcb, test, blk, kRcDependentStep,
                          VarRef(var) + " is a " + VarTypeWord(var.type) + " variable, not a " +
                              VarTypeWord(blk.var_type) + " variable");
  }
  // Used when the command gathered no object, so the code below needs no null checks. `own` may
  // refer to it, so it has to live until apply returns.
  const Object empty{};
  const Object* given = ObjectOf<Object>(blk);
  const Object& own = given ? *given : empty;
  std::optional<std::string> file = Resolve(mcb, test, FileText(own));
  if (!file) return FailCommand(mcb, test, blk, kRcUnresolved);
  std::optional<std::string> dir = Resolve(mcb, test, own.dir);
  if (!dir) return FailCommand(mcb, test, blk, kRcUnresolved);
  std::unique_ptr<Object> read;
  // Without a file name `read` stays null, and the apply functions test for that.
  if (!file->empty()) {
    VarObject object = ReadObjectFile(mcb, test, type, *file, *dir);
    auto* loaded = std::get_if<std::unique_ptr<Object>>(&object);
    if (loaded == nullptr || !*loaded) return FailCommand(mcb, test, blk, kRcDependentStep);
    // Moved out because `object` ends with this block. The function then owns it until it returns,
    // so apply must copy whatever it wants to keep.
    read = std::move(*loaded);
  }
  // Each failure return lies above this call, so a text that does not resolve or a file that
  // cannot be read fails the command before the variable's object is changed.
  apply(mcb, test, blk, **slot, read.get(), own);
  return Completed(mcb, blk);
}

// List: the clear option, then the file's elements, then the command's own.
void ApplyList(MCB&, const TestInfoBlk&, const VarBlk& blk, ListInfoBlk& list, const ListInfoBlk* read,
               const ListInfoBlk& own) {
  // Clearing has to come first: after the appends it would also drop the elements just added.
  if (blk.clear) list.ClearElements();
  if (read) list.AppendCopiesOf(*read);
  list.AppendCopiesOf(own);
  // Set even when neither source brought an element.
  list.filled = true;
}

// MQMD: each non-empty field text of the file, then of the command, over the variable's.
void ApplyMqmd(MCB&, const TestInfoBlk&, const VarBlk&, MQMDInfoBlk& mqmd, const MQMDInfoBlk* read,
               const MQMDInfoBlk& own) {
  auto overlay = [&mqmd](const MQMDInfoBlk& source) {
    for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
      // An empty text never blanks a field. Where file and command both give a field, the command
      // wins because it is laid over last.
      if (source.fields[i] && !source.fields[i]->empty()) mqmd.fields[i] = source.fields[i];
    }
  };
  if (read) overlay(*read);
  overlay(own);
}

// Merges an RFH2 into another: the format when the source has one, each folder replacing the one of
// the same name (the new one goes to the end) or appended, the encoding fields; the folders recounted.
void MergeRfh2(RFH2InfoBlk& target, const RFH2InfoBlk& source) {
  // A source without a format keeps the target's, so a command that names none does not remove the
  // one merged from the file.
  if (source.format) target.format = source.format;
  for (const FolderInfoBlk& folder : source.folders) PutFolder(target, folder.name, folder.data, false);
  // Once after the loop is enough, as the totals depend on the final set of folders.
  RecountFolders(target);
  target.encoding = source.encoding;
  target.coded_char_set_id = source.coded_char_set_id;
  target.encoding_set = source.encoding_set;
}

// RFH2: the file's header merged in (with its sizes as a detail line), then the command's.
void ApplyRfh2(MCB& mcb, const TestInfoBlk& test, const VarBlk&, RFH2InfoBlk& rfh2, const RFH2InfoBlk* read,
               const RFH2InfoBlk& own) {
  if (read) {
    // The figures describe the file's header alone, before merging. A folder data length of 100 is
    // shown as RFH2Len=136.
    InfoDetail(mcb, test,
               "RFH2FolderCount=" + std::to_string(read->folder_count) +
                   " RFH2FolderDataLen=" + std::to_string(read->folder_data_length) +
                   " RFH2Len=" + std::to_string(36 + read->folder_data_length));
    MergeRfh2(rfh2, *read);
  }
  // Merged last, so a folder given in the command replaces one of the same name from the file.
  MergeRfh2(rfh2, own);
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, VarBlk& blk) {
  WriteRun(mcb, test, blk.Name(), NameSuffix(blk));
  // Initialise sets the target before it allows CMD_RUN, so a null here means that the steps ran
  // out of order.
  if (blk.target == nullptr) return StepLogicError(mcb, test, blk, kStepName);
  VarInfoBlk& var = *blk.target;
  // Chosen by the command's type, not the variable's; for the object kinds RunObject compares the
  // two itself.
  switch (blk.var_type) {
    case VarType::kNum: return RunNumber<std::int32_t>(mcb, test, blk, var);
    case VarType::kDouble: return RunNumber<double>(mcb, test, blk, var);
    case VarType::kStr: return RunStr(mcb, test, blk, var);
    case VarType::kRandomNum: return RunRandomNum(mcb, test, blk, var);
    case VarType::kList: return RunObject<ListInfoBlk>(mcb, test, blk, var, VarType::kList, &ApplyList);
    case VarType::kMqmd: return RunObject<MQMDInfoBlk>(mcb, test, blk, var, VarType::kMqmd, &ApplyMqmd);
    case VarType::kRfh2: return RunObject<RFH2InfoBlk>(mcb, test, blk, var, VarType::kRfh2, &ApplyRfh2);
  }
  // Reached only when var_type holds none of the seven values above.
  return StepLogicError(mcb, test, blk, kStepName);
}

}  // namespace

// DispatchStep casts the command to VarBlk and picks Initialise or Run by its state. It also
// catches std::bad_alloc, so neither function handles that itself.
std::int32_t ExecuteVarCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<VarBlk>(mcb, test, command, kStepName, &Initialise, &Run);
}

}  // namespace korvane
