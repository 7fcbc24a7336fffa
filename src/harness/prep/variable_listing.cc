// The I049 variable listings (see variable_listing.h).
#include "harness/prep/variable_listing.h"

#include <string_view>

#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/log/catalogue.h"
#include "harness/values/var_format.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Quotation marks inside the text are not escaped, so the result is for reading and not for
// parsing back.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string StringDetail(const VarInfoBlk& var) {
  return "%" + var.name + "% string assigned value " + Quoted(var.value.value_or(""));
}

// "%name% <words> "<value printed with the variable's format>" Format="<format>"". The stored value
// already passed the format when the Defaults section was read, so a value that no longer reads as
// a number (a format with text around its conversion) is shown as stored.
std::string NumberDetail(MCB& mcb, const VarInfoBlk& var, std::string_view words, bool is_double) {
  // A variable without a format of its own prints with the plain conversion for its type, and that
  // conversion is also what the line shows after Format=.
  const std::string format = var.format.value_or(is_double ? "%lf" : "%d");
  std::string shown = var.value.value_or("");
  // The check runs before the parse, so text that is not a number never reaches ParseDouble or
  // ParseInteger and stays as stored.
  if (is_double ? IsDouble(var.value) : IsInteger(var.value)) {
    FormatResult printed =
        is_double ? FormatDouble(format, ParseDouble(mcb, nullptr, var.value, var.name))
                  : FormatInteger(format, ParseInteger(mcb, nullptr, var.value, var.name));
    // A format that yields no text also leaves the stored value in the line.
    if (printed.text) shown = *printed.text;
  }
  return "%" + var.name + "% " + std::string(words) + " " + Quoted(shown) + " Format=" + Quoted(format);
}

// Reports the type by its enum number and sets the failure flag. The -1 is what
// LogVariableListings returns to its caller.
int UnexpectedType(MCB& mcb, const VarInfoBlk& var) {
  LogMsg(mcb, kErrorDetail,
         "Unexpected var=" + var.name + " type=" + std::to_string(static_cast<int>(var.type)));
  mcb.Fail();
  return -1;
}

}  // namespace

// A type outside the cases falls through to nullopt, which LogVariableListings turns into the
// unexpected type error. A new VarType therefore needs a case here before it can be listed.
std::optional<std::string> DefaultVariableDetail(MCB& mcb, const VarInfoBlk& var) {
  switch (var.type) {
    case VarType::kNum: return NumberDetail(mcb, var, "number was assigned the value", false);
    case VarType::kDouble: return NumberDetail(mcb, var, "number was assigned the value", true);
    case VarType::kStr: return StringDetail(var);
    case VarType::kRandomNum:
      return NumberDetail(mcb, var, "random number assigned seed value", false);
    case VarType::kList: return "List=" + var.name + " created";
    case VarType::kMqmd: return "MQMD=" + var.name + " created";
    case VarType::kRfh2: return "RFH2=" + var.name + " created";
  }
  return std::nullopt;
}

int LogVariableListings(MCB& mcb) {
  LogMsg(mcb, 49, "Script invocation");
  if (mcb.global_variables.empty()) LogMsg(mcb, kInfoDetail, "None defined");
  for (const Owned<VarInfoBlk>& var : mcb.global_variables) {
    // Global variables must be strings; a number or list is an error here although the Defaults
    // listing accepts it. The return also skips the whole Defaults listing, while lines already
    // logged stay.
    if (var->type != VarType::kStr) return UnexpectedType(mcb, *var);
    LogMsg(mcb, kInfoDetail, StringDetail(*var));
  }

  LogMsg(mcb, 49, "<Default>");
  // A script without a Defaults section is listed like one whose section has no variables. The
  // null test must come first, since the second test reads through the pointer.
  if (mcb.defaults == nullptr || mcb.defaults->variables.empty()) {
    LogMsg(mcb, kInfoDetail, "None defined");
    return 0;
  }
  for (const Owned<VarInfoBlk>& var : mcb.defaults->variables) {
    std::optional<std::string> detail = DefaultVariableDetail(mcb, *var);
    if (!detail) return UnexpectedType(mcb, *var);
    LogMsg(mcb, kInfoDetail, *detail);
  }
  return 0;
}

}  // namespace korvane
