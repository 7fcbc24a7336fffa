// Covered by store_value_test.cc.
#include "harness/exec/store_value.h"

#include <cstdio>

#include "harness/values/var_format.h"

namespace korvane {
namespace {

// Leaves text without a value, which is how callers recognise a refusal.
Formatted Refuse(std::string why) {
  Formatted f;
  f.error = std::move(why);
  return f;
}

// CheckFormat returns an objection, so no value means that the format suits this kind.
bool Accepts(std::string_view format, FormatKind kind) { return !CheckFormat(kind, format).has_value(); }

// The last stage of each overload. The limit is inclusive: with a room of 5, "12345" passes and
// "123456" is refused.
Formatted Fit(FormatResult printed, std::size_t room) {
  if (!printed.text) return Refuse("Format " + printed.error);
  if (printed.text->size() > room) {
    return Refuse("the formatted value is " + std::to_string(printed.text->size()) +
                  " characters long, more than " + std::to_string(room));
  }
  Formatted f;
  f.text = std::move(printed.text);
  return f;
}

// The format of a variable that can hold a value, or the reason why it cannot.
std::optional<std::string_view> FormatOf(const VarInfoBlk& var, std::string& why) {
  if (!var.format) {
    why = std::string("a ") + VarTypeWord(var.type) + " variable has no format and takes no value";
    return std::nullopt;
  }
  return std::string_view(*var.format);
}

// Checks again with the value's own kind, so the reason speaks of what the caller passed and not
// of the last kind tried.
std::string Mismatch(std::string_view format, FormatKind value_kind) {
  std::optional<std::string> why = CheckFormat(value_kind, format);
  return "Format=\"" + std::string(format) + "\" " + (why ? *why : std::string("does not fit the value"));
}

}  // namespace

std::string DoubleText(double value) {
  // Large enough for the longest double: sign, 309 digits, point and six decimals make 317
  // characters.
  char text[512];
  std::snprintf(text, sizeof text, "%lf", value);
  return text;
}

Formatted FormatForVariable(const VarInfoBlk& var, std::int32_t value, std::size_t room) {
  std::string why;
  auto format = FormatOf(var, why);
  if (!format) return Refuse(why);
  if (Accepts(*format, FormatKind::kInteger)) return Fit(FormatInteger(*format, value), room);
  // An int32_t converts to double exactly, so 12 through "%lf" becomes "12.000000" with nothing
  // lost.
  if (Accepts(*format, FormatKind::kFloating)) return Fit(FormatDouble(*format, value), room);
  if (Accepts(*format, FormatKind::kString)) return Fit(FormatString(*format, std::to_string(value)), room);
  return Refuse(Mismatch(*format, FormatKind::kInteger));
}

// There is no integer attempt here, because "%d" would have to drop the fraction of 1.5.
Formatted FormatForVariable(const VarInfoBlk& var, double value, std::size_t room) {
  std::string why;
  auto format = FormatOf(var, why);
  if (!format) return Refuse(why);
  if (Accepts(*format, FormatKind::kFloating)) return Fit(FormatDouble(*format, value), room);
  if (Accepts(*format, FormatKind::kString)) return Fit(FormatString(*format, DoubleText(value)), room);
  return Refuse(Mismatch(*format, FormatKind::kFloating));
}

Formatted FormatForVariable(const VarInfoBlk& var, std::string_view value, std::size_t room) {
  std::string why;
  auto format = FormatOf(var, why);
  if (!format) return Refuse(why);
  if (Accepts(*format, FormatKind::kString)) return Fit(FormatString(*format, value), room);
  return Refuse(Mismatch(*format, FormatKind::kString));
}

// Meant for a refused result, since error stays empty when the value was printed.
std::string StoreFailureText(const VarInfoBlk& var, const Formatted& failure) {
  return "%" + var.name + "% value cannot be stored: " + failure.error;
}

}  // namespace korvane
