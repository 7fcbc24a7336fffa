// Find-or-create for the variable commands (Num, Double, Str, RandomNum, List, MQMD, RFH2) and for
// the results of Length and Position.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/values/variable.h"

namespace korvane {

/// Finds the variable `resolved_name` in the test's list or creates it there:
///  - an empty `written_name` or `resolved_name` sets the test's result -1 and returns none;
///  - an existing variable keeps its type; a non-empty `format` replaces its format;
///  - a new variable takes its type from `type`, and its format and value (or object) from a template
///    in the Defaults list (found first by `resolved_name`, then by `written_name`), else the format
///    `format` or the type's default, with the empty text as value and an empty object.
/// A non-empty `format` is checked for the values that a command of `type` stores (var_format.h): a
/// refused one writes the detail line `Format="..." refused for variable "...": <reason>` (E+++),
/// sets the test's result -1 and returns none. A creation failure writes E026 to the console, sets
/// the failure flag and the test's result -1 and returns none. A template object that names a file
/// is read through the object file reader; a resolution or read failure returns none with the
/// test's result -1.
VarInfoBlk* FindOrCreateVariable(MCB& mcb, TestInfoBlk& test, VarType type, std::string_view written_name,
                                 std::string_view resolved_name, std::optional<std::string_view> format);

/// Reads a List, MQMD or RFH2 file (resolved file name and directory) into a new object of `type`.
/// On failure it reports why, sets the test's result -1 and returns monostate.
using ObjectFileReader = std::function<VarObject(MCB& mcb, TestInfoBlk& test, VarType type,
                                                 const std::string& file, const std::string& dir)>;

/// Installs the reader of List, MQMD and RFH2 files (the file subsystem does this at start-up).
/// Until one is installed, a template that names a file fails with an E+++ detail line saying so.
void SetObjectFileReader(ObjectFileReader reader);

/// Reads a List, MQMD or RFH2 file through the installed reader (the List, MQMD and RFH2 commands
/// and the templates above). Without a reader, writes the E+++ detail line `No reader for <type>
/// files is installed: File="..."`. A failure sets the test's result -1 and returns monostate.
VarObject ReadObjectFile(MCB& mcb, TestInfoBlk& test, VarType type, const std::string& file,
                         const std::string& dir);

}  // namespace korvane
