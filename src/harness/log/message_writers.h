// The four writers of catalogue messages. Each takes the message number and the arguments of its text,
// in order; the catalogue text is the only format (message_format.h).
//
//   LogMsg      the log file; without one, E messages go to the console and the rest are dropped.
//   ReportMsg   the report file; without one, every message goes to the console.
//   UserLogMsg  the user-log file; without one, E messages go to the console and the rest are dropped.
//   ConsoleMsg  the console, whatever files are open.
//
// A file line is the local time "%H:%M:%S", one blank and the formatted text, flushed when written; a
// console line is the formatted text alone. A failed file write shows E010 (log, user log) or E029
// (report) on the console; the run goes on. Detail lines 995 to 999 follow the same rules.
#pragma once

#include <string>
#include <string_view>

#include "harness/log/message_arg.h"

namespace korvane {

struct MCB;

void LogMsgArgs(MCB& mcb, int number, MsgArgs args);
void ReportMsgArgs(MCB& mcb, int number, MsgArgs args);
void UserLogMsgArgs(MCB& mcb, int number, MsgArgs args);
void ConsoleMsgArgs(int number, MsgArgs args);

/// The local time "%H:%M:%S" from the MCB's clock, as it starts every file line.
std::string LogTimeText(MCB& mcb);

/// An entry of the UserLog command: into an open user log as the time, a blank, `text` and a line
/// break (not flushed); without a user log, "I160 User Log Entry   <text>" to the log. False when the
/// write to the user log failed.
bool WriteUserLogEntry(MCB& mcb, std::string_view text);

/// Closes the log, the report and the user log, in this order (each is flushed as it closes).
void CloseLogFiles(MCB& mcb);

template <typename... Args>
void LogMsg(MCB& mcb, int number, const Args&... args) {
  const auto list = MakeMsgArgs(args...);
  LogMsgArgs(mcb, number, list);
}

template <typename... Args>
void ReportMsg(MCB& mcb, int number, const Args&... args) {
  const auto list = MakeMsgArgs(args...);
  ReportMsgArgs(mcb, number, list);
}

template <typename... Args>
void UserLogMsg(MCB& mcb, int number, const Args&... args) {
  const auto list = MakeMsgArgs(args...);
  UserLogMsgArgs(mcb, number, list);
}

template <typename... Args>
void ConsoleMsg(int number, const Args&... args) {
  const auto list = MakeMsgArgs(args...);
  ConsoleMsgArgs(number, list);
}

}  // namespace korvane
