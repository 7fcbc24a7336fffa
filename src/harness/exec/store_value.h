// Writing a value back into a variable through the variable's format.
//
// Values are texts: a number exists only while an operation uses it and is stored printed through the
// variable's format (checked by harness/values/var_format.h before it reaches printf). The format's
// own conversion decides how the value is printed, so a command of one kind may store into a variable
// of another where that is lossless:
//   - an integer prints through an integer format, a floating-point one (as a double) or a string one
//     (as its decimal text);
//   - a double prints through a floating-point format or a string one (as "%lf" would print it);
//   - a text prints through a string format only.
// Any other pairing, a variable without a format (List, MQMD, RFH2) and a result longer than the
// operation's work area are refused with a reason; the variable is then left unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "harness/values/variable.h"

namespace korvane {

/// Room of the assignment commands, Math, Extract, Substring and StdIn.
inline constexpr std::size_t kAssignmentRoom = 4095;

/// The printed value, or the reason why it cannot be stored.
struct Formatted {
  std::optional<std::string> text;
  std::string error;
};

/// Prints a value through the variable's format without storing it.
Formatted FormatForVariable(const VarInfoBlk& var, std::int32_t value, std::size_t room = kAssignmentRoom);
Formatted FormatForVariable(const VarInfoBlk& var, double value, std::size_t room = kAssignmentRoom);
Formatted FormatForVariable(const VarInfoBlk& var, std::string_view value, std::size_t room = kAssignmentRoom);

/// Prints and stores a value; returns the stored text, or the reason (the variable stays unchanged).
template <typename T>
Formatted StoreInVariable(VarInfoBlk& var, T value, std::size_t room = kAssignmentRoom) {
  Formatted f = FormatForVariable(var, value, room);
  if (f.text) var.value = *f.text;
  return f;
}

/// The detail text of a refused store: %name% value cannot be stored: <reason>.
std::string StoreFailureText(const VarInfoBlk& var, const Formatted& failure);

/// A double printed as "%lf" prints it (six decimals).
std::string DoubleText(double value);

}  // namespace korvane
