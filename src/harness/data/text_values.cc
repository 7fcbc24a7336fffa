// Resolution, typed stores and name lookup of the data and console commands.
#include "harness/data/text_values.h"

#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/exec/step_details.h"
#include "harness/exec/store_value.h"
#include "harness/log/catalogue.h"
#include "harness/values/builtins.h"
#include "harness/values/find_or_create.h"
#include "harness/values/resolve.h"
#include "harness/values/variable.h"

namespace korvane {

namespace {

// Stores texts into variables by type, finds the bytes behind a name and resolves attribute texts.
// An assignment converts the text if the target is numeric, stores it through the variable's
// format, and then builds either the detail line or the reason for refusal. Nothing is logged
// about the outcome here: callers get it back and choose the message. Lookups return views into a
// variable or buffer, so those must stay unchanged while the view is in use.
Assignment Stored(const VarInfoBlk& var, const Formatted& f, bool number) {
  if (!f.text) return {Assigned::kRefused, StoreFailureText(var, f)};
  std::string detail = VarRef(var);
  if (number) {
    detail += " number was assigned the value " + Quoted(*f.text) + " Format=" + Quoted(var.format.value_or(""));
  } else {
    detail += " string was assigned the value " + Quoted(*f.text);
  }
  return {Assigned::kStored, std::move(detail)};
}

}  // namespace

Assignment AssignText(MCB& mcb, TestInfoBlk& test, VarInfoBlk& var, std::string_view text, std::size_t room) {
  switch (var.type) {
    case VarType::kNum: {
      std::optional<std::int32_t> value = ConvertNumber<std::int32_t>(mcb, test, text, var.name);
      // Returns before StoreInVariable is called, so a text that is not a number leaves the
      // variable's old value in place.
      if (!value) return {Assigned::kNotNumeric, {}};
      return Stored(var, StoreInVariable(var, *value, room), true);
    }
    case VarType::kDouble: {
      std::optional<double> value = ConvertNumber<double>(mcb, test, text, var.name);
      if (!value) return {Assigned::kNotNumeric, {}};
      return Stored(var, StoreInVariable(var, *value, room), true);
    }
    case VarType::kStr: return Stored(var, StoreInVariable(var, text, room), false);
    // Other types are reported by their own outcome rather than as an error, so the caller decides
    // whether that is a failure.
    default: return {Assigned::kOtherType, {}};
  }
}

VarInfoBlk* FindOrCreateStrTarget(MCB& mcb, TestInfoBlk& test, const SettingText& written,
                                  const std::string& resolved) {
  // An existing variable is returned whatever its type, so the target need not be a Str;
  // AssignText has to choose by type for that reason. Only a new one is sure to be asked for as
  // Str with the format "%s".
  if (VarInfoBlk* found = FindTestVariable(mcb, test, resolved)) return found;
  return FindOrCreateVariable(mcb, test, VarType::kStr, written.value_or(""), resolved, "%s");
}

NamedBytes LookUpNamedBytes(MCB& mcb, TestInfoBlk& test, std::string_view name) {
  // The search stops at the first list that has the name, so a test's variable hides a Defaults or
  // global one. Buffers are tried only when no list has it.
  const VarInfoBlk* var = FindTestVariable(mcb, test, name);
  if (var == nullptr && mcb.defaults) var = FindVariable(mcb.defaults->variables, name);
  if (var == nullptr) var = FindVariable(mcb.global_variables, name);
  if (var != nullptr) {
    return {var->value ? std::string_view(*var->value) : std::string_view(), "Variable", true};
  }
  if (const BuffInfoBlk* buffer = FindBuffer(test.buffers, name)) {
    std::string_view bytes;
    // The view is made only when there is an area with a positive length; otherwise the buffer is
    // found with empty bytes.
    if (buffer->HasData() && buffer->data_len > 0) {
      bytes = std::string_view(reinterpret_cast<const char*>(buffer->data.get()),
                               static_cast<std::size_t>(buffer->data_len));
    }
    return {bytes, "Buffer", true};
  }
  return {{}, "Unknown", false};
}

namespace {

using Resolver = int (*)(MCB&, TestInfoBlk&, std::optional<std::string>&, std::string_view, bool);

// Shared by both resolvers below, which have the same signature. The resolver's code and the
// presence of a result are both checked, and `out` is replaced in either case, so its former
// content is lost even when this returns false.
bool ResolveWith(Resolver resolver, MCB& mcb, TestInfoBlk& test, const SettingText& input,
                 std::string& out) {
  std::optional<std::string> resolved;
  const int rc = resolver(mcb, test, resolved, input ? std::string_view(*input) : std::string_view(), true);
  out = resolved.value_or(std::string());
  return rc == 0 && resolved.has_value();
}

}  // namespace

bool ResolveText(MCB& mcb, TestInfoBlk& test, const SettingText& input, std::string& out) {
  return ResolveWith(ResolveValue, mcb, test, input, out);
}

// Used for attributes that name a variable: the name itself has to survive, where ResolveText
// would resolve the whole text.
bool ResolveName(MCB& mcb, TestInfoBlk& test, const SettingText& input, std::string& out) {
  return ResolveWith(ResolveSubscript, mcb, test, input, out);
}

}  // namespace korvane
