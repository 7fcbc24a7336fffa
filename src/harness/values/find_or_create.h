// Find-or-create for the variable commands (Num, Double, Str, RandomNum, List, MQMD, RFH2) and for
// the results of Length and Position.
#pragma once

#include <optional>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/values/variable.h"

namespace korvane {

/// Finds the variable `resolved_name` in the test's list or creates it there:
///  - an empty `written_name` or `resolved_name` sets the test's result -1 and returns none;
///  - an existing variable keeps its type; a non-empty `format` replaces its format;
///  - a new variable takes its type from `type`, and its format and value (or object) from a template
///    in the Defaults list (found first by `resolved_name`, then by `written_name`), else the format
///    `format` or the type's default, with the empty text as value or an empty object.
/// A given format is checked against the variable's kind (var_format.h): a refused one writes the
/// detail line "E+++ Test Num=nnn     Format="..." refused for variable "...": <reason>.", sets the
/// test's result -1 and returns none. A creation failure writes E026 to the
/// console, sets the failure flag and the test's result -1 and returns none.
VarInfoBlk* FindOrCreateVariable(MCB& mcb, TestInfoBlk& test, VarType type, std::string_view written_name,
                                 std::string_view resolved_name,
                                 std::optional<std::string_view> format);

}  // namespace korvane
