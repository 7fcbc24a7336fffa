// Detail lines, conversions, typed stores and name lookup of the data and console commands.
#include "harness/data/step_details.h"

#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/buff_info_blk.h"
#include "harness/exec/store_value.h"
#include "harness/log/catalogue.h"
#include "harness/values/resolve.h"
#include "harness/values/variable.h"

namespace korvane {

// Writes detail lines to the log and turns attribute texts into values for the step functions.
// Texts are first resolved, then converted or stored by the variable's type, and names are looked
// up as variables before buffers. Parse failures travel through `test.result`, so the conversions
// clear it, parse, and put the earlier value back only on success. Information lines are dropped
// when `no_log` is set.
void InfoDetail(MCB& mcb, const TestInfoBlk& test, std::string_view text) {
  if (mcb.no_log) return;
  LogMsg(mcb, kTestInfoDetail, test.number, text);
}

// Unlike InfoDetail this does not test `no_log`, so errors are still handed to the log when
// information lines are off.
void ErrorDetail(MCB& mcb, const TestInfoBlk& test, std::string_view text) {
  LogMsg(mcb, kTestErrorDetail, test.number, text);
}

std::optional<std::int32_t> ConvertInteger(MCB& mcb, TestInfoBlk& test, std::string_view text,
                                           std::string_view what) {
  // The parser signals failure by a nonzero `test.result`. Without the reset, an earlier failure
  // would look like a failure of this text. If the result was -1 and the text is "12", the caller
  // gets 12 and the result is -1 again; for a bad text the parser's own value stays.
  const std::int32_t before = test.result;
  test.result = 0;
  const std::int32_t value = ParseInteger(mcb, &test, text, what);
  if (test.result != 0) return std::nullopt;
  test.result = before;
  return value;
}

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out.append(text);
  out += '"';
  return out;
}

Assignment Stored(const VarInfoBlk& var, const Formatted& f, bool number) {
  // No formatted text means the store was refused; the reason goes back in `detail` for the caller
  // to log.
  if (!f.text) return {Assigned::kRefused, StoreFailureText(var, f)};
  std::string detail = "%" + var.name + "%";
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
      std::optional<std::int32_t> value = ConvertInteger(mcb, test, text, var.name);
      if (!value) return {Assigned::kNotNumeric, {}};
      return Stored(var, StoreInVariable(var, *value, room), true);
    }
    case VarType::kDouble: {
      // The same save, clear and restore as in ConvertInteger, done inline for a double.
      const std::int32_t before = test.result;
      test.result = 0;
      const double value = ParseDouble(mcb, &test, text, var.name);
      if (test.result != 0) return {Assigned::kNotNumeric, {}};
      test.result = before;
      return Stored(var, StoreInVariable(var, value, room), true);
    }
    case VarType::kStr: return Stored(var, StoreInVariable(var, text, room), false);
    default: return {Assigned::kOtherType, {}};
  }
}

NamedBytes LookUpNamedBytes(MCB& mcb, TestInfoBlk& test, std::string_view name) {
  // The first match wins: the test's list, then the Defaults list if that block exists, then the
  // global list. A variable therefore hides a buffer of the same name.
  const VarInfoBlk* var = FindVariable(test.variables, name);
  if (var == nullptr && mcb.defaults) var = FindVariable(mcb.defaults->variables, name);
  if (var == nullptr) var = FindVariable(mcb.global_variables, name);
  if (var != nullptr) {
    // A variable without a value still counts as found, with no bytes, and the search does not go
    // on to the buffers.
    return {var->value ? std::string_view(*var->value) : std::string_view(), "Variable", true};
  }
  if (const BuffInfoBlk* buffer = FindBuffer(test.buffers, name)) {
    std::string_view bytes;
    // A buffer with no area or no data is likewise found but empty.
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

bool ResolveWith(Resolver resolver, MCB& mcb, TestInfoBlk& test, const std::optional<std::string>& input,
                 std::string& out) {
  std::optional<std::string> resolved;
  const int rc = resolver(mcb, test, resolved, input ? std::string_view(*input) : std::string_view(), true);
  // `out` is overwritten even on failure, so callers must go by the return value. Success needs
  // both a zero code and a resolved text; a missing input is passed on as an empty text.
  out = resolved.value_or(std::string());
  return rc == 0 && resolved.has_value();
}

}  // namespace

bool ResolveText(MCB& mcb, TestInfoBlk& test, const std::optional<std::string>& input, std::string& out) {
  return ResolveWith(ResolveValue, mcb, test, input, out);
}

bool ResolveName(MCB& mcb, TestInfoBlk& test, const std::optional<std::string>& input, std::string& out) {
  return ResolveWith(ResolveSubscript, mcb, test, input, out);
}

}  // namespace korvane
