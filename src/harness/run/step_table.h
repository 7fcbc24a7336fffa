// The dispatch table: command type code -> step function.
//
// Every command type has one row, in code order, naming its step function ("Execute" + command +
// "Cmd") and pointing at it. A row whose function is still null belongs to a command family that is not
// built yet: running such a command fails the command with E069 naming the step function and ends the
// run (the failure flag is set), so a script never silently skips a command. Each family replaces the
// null of its rows in step_table.cc with its own function when it lands.
//
// The scheduler takes the table by reference, so unit tests run it with fake step functions.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/command_type.h"

namespace korvane {

/// A step function: one call advances the command by one state (see step_protocol.h). Returns 0 or
/// -1, which the scheduler stores as the test's result.
using StepFunction = std::int32_t (*)(MCB& mcb, TestInfoBlk& test, CommandBlk& command);

struct StepEntry {
  CommandType type;
  std::string_view name;          ///< the step function's name, as E069 shows it
  StepFunction function = nullptr;  ///< null until the command's family is built
};

using StepTable = std::array<StepEntry, kLastCommandType>;

/// The table of the program, in code order (row i holds code i + 1).
const StepTable& DefaultStepTable();

/// The row of a type code, or null for a code outside 1 to 37.
const StepEntry* FindStepEntry(const StepTable& table, std::int32_t code);

/// Runs one step of `command` through `table`: the row's function, or for a row not yet built the
/// E069 logic error with the row's name. A code outside 1 to 37 writes E031 to the log, sets the
/// failure flag and returns -1.
std::int32_t CallStep(const StepTable& table, MCB& mcb, TestInfoBlk& test, CommandBlk& command);

}  // namespace korvane
