// Checked printf formats of variables.
//
// A variable's `Format` comes from the script, so it is never handed to printf as it stands. A format
// is accepted only when it holds exactly one conversion of the variable's kind:
//   - Num and RandomNum: d, i, o, u, x or X, with no length modifier or with hh, h, l or ll;
//   - Double: f, F, e, E, g, G, a or A, with no length modifier, l or L;
//   - Str: s with no length modifier.
// Flags (- + blank # 0), a decimal width and a decimal precision are allowed where C defines them for
// that conversion; literal text and %% are copied. Refused: no conversion, a second conversion, a
// conversion of another kind, '*' for width or precision, positional arguments ("%1$d"), %n, %c, %p,
// any other length modifier, a width or precision above 4095 (no result could fit a work area) and an
// unfinished conversion at the end of the text.
//
// The formatting functions check the format again and print through snprintf with an argument of
// exactly the type the conversion expects, so a format reaches printf only after it was checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "harness/values/variable.h"

namespace korvane {

/// The kind of value that a format prints.
enum class FormatKind { kInteger, kFloating, kString };

/// The kind of a variable type's values: Num and RandomNum integer, Double floating, Str string; none
/// for the object types, which have no format.
std::optional<FormatKind> FormatKindOf(VarType type);

/// Checks `format` for values of `kind`. Returns none when the format is acceptable, else a short
/// reason such as `has no conversion` or `conversion "%x" does not print a Str value`.
std::optional<std::string> CheckFormat(FormatKind kind, std::string_view format);

/// Checks a format for a variable of `type` (declaration time and find-or-create). Object types have
/// no format: any non-empty format for them is refused.
std::optional<std::string> CheckVarFormat(VarType type, std::string_view format);

/// A formatted value, or the reason why the format was refused.
struct FormatResult {
  std::optional<std::string> text;  ///< the printed value; none when refused
  std::string error;                ///< the reason when refused
};

/// Prints a value through a checked format of the matching kind. The text is complete (no work-area
/// cut); callers compare its length with the room of the operation that stores it.
FormatResult FormatInteger(std::string_view format, int32_t value);
FormatResult FormatDouble(std::string_view format, double value);
FormatResult FormatString(std::string_view format, std::string_view value);

}  // namespace korvane
