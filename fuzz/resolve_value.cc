// Resolves random text against a small fixed set of variables with the run-time, subscript and
// start-up resolvers, and uses the same text as a variable format. None may crash or hang, and every
// outcome must be one of the defined ones; a format reaches printf only once it was accepted.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "harness/values/resolve.h"
#include "harness/values/var_format.h"
#include "harness/values/variable.h"
#include "quiet_run.h"

namespace {

using namespace korvane;

void Put(VarList& list, std::string_view name, std::optional<std::string> value, VarType type = VarType::kStr) {
  AppendNewVariable(list, type, name, std::move(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);

  QuietRun run;
  MCB& mcb = run.mcb;
  TestInfoBlk& test = run.test;
  mcb.defaults = std::make_unique<DefaultsInfoBlk>();

  Put(test.variables, "A", "x");
  Put(test.variables, "B", "%A%");
  Put(test.variables, "Self", "%Self%");
  Put(test.variables, "Grow", "[%Grow%][%Grow%]");
  Put(test.variables, "i", "3");
  Put(test.variables, "Item[3]", "three");
  Put(test.variables, "U", std::nullopt);
  Put(test.variables, "Md", std::nullopt, VarType::kMqmd);
  Put(test.variables, "L", std::nullopt, VarType::kList);
  Put(mcb.defaults->variables, "Long", std::string(4000, 'x'));
  Put(mcb.global_variables, "1", "%A%");
  Put(mcb.global_variables, "YYYY", "2008");

  std::optional<std::string> out;
  int rc = ResolveValue(mcb, test, out, input, true);
  FuzzCheck(rc == 0 || rc == -1);
  FuzzCheck(rc == test.result);
  if (out) FuzzCheck(out->size() <= kMaxResolvedLength);
  if (rc == 0) FuzzCheck(out.has_value() && out->find('%') == std::string::npos);

  test.result = 0;
  rc = ResolveSubscript(mcb, test, out, input, false);
  FuzzCheck(rc == 0 || rc == -1);

  mcb.failure = 0;
  ResolveStartupValue(mcb, out, input);
  FuzzCheck(out.has_value());
  if (mcb.Failed()) FuzzCheck(*out == kBadValue);

  // The text as a variable format: refused with a reason, or printed with a bounded result.
  for (FormatKind kind : {FormatKind::kInteger, FormatKind::kFloating, FormatKind::kString}) {
    bool accepted = !CheckFormat(kind, input).has_value();
    FormatResult printed = kind == FormatKind::kInteger    ? FormatInteger(input, -2147483647 - 1)
                           : kind == FormatKind::kFloating ? FormatDouble(input, -1.0e308)
                                                           : FormatString(input, std::string(100, 'v'));
    FuzzCheck(accepted == printed.text.has_value());
    FuzzCheck(accepted || !printed.error.empty());
    if (printed.text) FuzzCheck(printed.text->size() <= input.size() + 2 * 4095 + 400);
  }
  return 0;
}
