// Length and Position: the length of a variable's value or a buffer's data, and the position of one
// text inside another, stored into a Num variable.
#include <string>

#include "harness/commands/file_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/data_commands.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/exec/store_value.h"
#include "harness/log/catalogue.h"
#include "harness/run/step_protocol.h"
#include "harness/values/find_or_create.h"
#include "harness/values/variable.h"

namespace korvane {

// Measures a named value or finds one text inside another, and stores the resulting number in a
// Num variable. For both commands an Initialise step resolves the settings into the block and sets
// CMD_RUN, and a Run step looks up the bytes, computes the number and stores it through
// StoreNumber. An unknown name or a text that isn't found is a result and not an error: it is
// stored as a negative number and the command completes. Positions count from 1, and FindPosition
// needs a from of at least 1, which PositionInitialise ensures.
std::int32_t FindPosition(std::string_view of, std::string_view in, bool in_found, std::int32_t from) {
  // Tested first, so an unknown name wins over an empty search text.
  if (!in_found) return kPositionUnknownName;
  if (of.empty()) return kPositionEmptyText;
  // Added in 64 bits because from can be as large as 2147483647. For "lo" in "hello" from 5, the
  // match would end at 5 + 2 - 1 = 6, past the 5 bytes.
  if (static_cast<std::int64_t>(from) + static_cast<std::int64_t>(of.size()) - 1 >
      static_cast<std::int64_t>(in.size())) {
    return kPositionPastEnd;
  }
  // Converts to a 0-based index and back: "l" in "hello" from 4 searches at index 3, hits there
  // and gives 4.
  const std::size_t at = in.find(of, static_cast<std::size_t>(from - 1));
  return at == std::string_view::npos ? kPositionNotFound : static_cast<std::int32_t>(at + 1);
}

namespace {

// The Num target of Length and Position, with the number stored through its format. False after
// failing the command.
bool StoreNumber(MCB& mcb, TestInfoBlk& test, CommandBlk& c, const SettingText& written,
                 const std::string& resolved, std::int32_t number) {
  VarInfoBlk* target = FindOrCreateVariable(mcb, test, VarType::kNum, written.value_or(""), resolved, std::nullopt);
  if (target == nullptr) {
    FailCommand(mcb, test, c, kRcBadRequest);
    return false;
  }
  const Formatted stored = StoreInVariable(*target, number);
  // No text means the number could not be stored in the target.
  if (!stored.text) {
    ErrorDetail(mcb, test, StoreFailureText(*target, stored));
    FailCommand(mcb, test, c, kRcDependentStep);
    return false;
  }
  return true;
}

std::int32_t LengthInitialise(MCB& mcb, TestInfoBlk& test, LengthBlk& c) {
  WriteInitialise(mcb, test, c.Name());
  if (!ResolveName(mcb, test, c.name, c.resolved_name) || !ResolveName(mcb, test, c.of, c.resolved_of)) {
    return FailCommand(mcb, test, c, kRcUnresolved);
  }
  c.state = CMD_RUN;
  return 0;
}

// The lookup waits until Run, so the length is that of the value at this moment. An unknown name
// gives -1.
std::int32_t LengthRun(MCB& mcb, TestInfoBlk& test, LengthBlk& c) {
  WriteRun(mcb, test, c.Name());
  const NamedBytes of = LookUpNamedBytes(mcb, test, c.resolved_of);
  const std::int32_t length = of.found ? static_cast<std::int32_t>(of.bytes.size()) : -1;
  // StoreNumber has already failed the command, so the step returns without calling FailCommand
  // again.
  if (!StoreNumber(mcb, test, c, c.name, c.resolved_name, length)) return -1;
  LogMsg(mcb, 266, test.number, c.resolved_name, c.resolved_of, length, of.type);
  return CompleteCommand(mcb, test, c, 0, 0);
}

// The target name goes through ResolveName, while Of, In and From go through ResolveText. The
// chain stops at the first setting that does not resolve.
std::int32_t PositionInitialise(MCB& mcb, TestInfoBlk& test, PositionBlk& c) {
  WriteInitialise(mcb, test, c.Name());
  if (!ResolveName(mcb, test, c.name, c.resolved_name) || !ResolveText(mcb, test, c.of, c.resolved_of) ||
      !ResolveText(mcb, test, c.in, c.resolved_in) || !ResolveText(mcb, test, c.from, c.resolved_from)) {
    return FailCommand(mcb, test, c, kRcUnresolved);
  }
  const std::optional<std::int32_t> from = ConvertNumber<std::int32_t>(mcb, test, c.resolved_from, "From");
  // Both cases log the same message and return code, but the conversion of a non-number also sets
  // the failure flag.
  if (!from || *from < 1) {
    LogMsg(mcb, 267, test.number, c.resolved_name, c.of.value_or(""), c.resolved_in, c.resolved_from);
    return FailCommand(mcb, test, c, kRcNotNumeric);
  }
  c.from_value = *from;
  c.state = CMD_RUN;
  return 0;
}

std::int32_t PositionRun(MCB& mcb, TestInfoBlk& test, PositionBlk& c) {
  WriteRun(mcb, test, c.Name());
  const NamedBytes in = LookUpNamedBytes(mcb, test, c.resolved_in);
  // The unknown-name case is passed on through in.found, because empty bytes alone can't tell it
  // from an empty value.
  const std::int32_t position = FindPosition(c.resolved_of, in.bytes, in.found, c.from_value);
  if (!StoreNumber(mcb, test, c, c.name, c.resolved_name, position)) return -1;
  LogMsg(mcb, 268, test.number, c.resolved_name, c.of.value_or(""), c.resolved_in, c.resolved_from, position,
         in.type);
  return CompleteCommand(mcb, test, c, 0, 0);
}

}  // namespace

std::int32_t ExecuteLengthCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<LengthBlk>(mcb, test, command, "ExecuteLengthCmd", LengthInitialise, LengthRun);
}

std::int32_t ExecutePositionCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<PositionBlk>(mcb, test, command, "ExecutePositionCmd", PositionInitialise, PositionRun);
}

}  // namespace korvane
