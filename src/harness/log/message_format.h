// Formatting of a catalogue message with its arguments. The catalogue text of the number is the only
// format: each conversion in it takes the next argument; an argument of another kind is converted
// (a number for %s is shown in decimal, a text for %d is shown as written), a missing argument shows as
// "(null)" or 0, and arguments beyond the text's conversions are ignored.
#pragma once

#include <string>

#include "harness/log/message_arg.h"

namespace korvane {

/// The text of message `number` formatted with `args`. A number outside the catalogue gives a line that
/// says so, so a caller's mistake is visible instead of lost.
std::string FormatMessage(int number, MsgArgs args);

/// Same, with the arguments given directly: FormatMsg(28, path).
template <typename... Args>
std::string FormatMsg(int number, const Args&... args) {
  const auto list = MakeMsgArgs(args...);
  return FormatMessage(number, list);
}

}  // namespace korvane
