// The four writers of catalogue messages. Each takes the message number and the arguments of its text,
// in order; the catalogue text is the only format (message_format.h).
//
//   LogMsg      the log file; without one, E messages go to the console and the rest are dropped.
//   ReportMsg   the report file; without one, every message goes to the console.
//   UserLogMsg  the user-log file; without one, E messages go to the console and the rest are dropped.
//   ConsoleMsg  the console, whatever files are open.
//
// A file line is the local time "%H:%M:%S" when the message is written, one blank and the formatted
// text; a console line is the formatted text alone. The log and the report hold their lines in a
// buffer (harness/core/buffered_log_file.h) that FlushLogFiles writes out: the run flushes when a
// command ends, before anything that sleeps, waits or hands control to another program, and at its
// end; the console flushes them before each of its own lines, and a buffer of 64 KB is written at once. The user log writes and flushes each line. A
// failed file write shows E010 (log, user log) or E029 (report) on the console, one per line lost, in
// the order the lines were made; the run goes on. Detail lines 995 to 999 follow the same rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "harness/core/buffered_log_file.h"

#include "harness/log/message_arg.h"

namespace korvane {

class Clock;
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

/// Writes out what the log and the report hold; each line lost shows E010 or E029 on the console.
void FlushLogFiles(MCB& mcb);

/// FlushLogFiles before the run sleeps, so that the files show everything up to the sleep while it
/// lasts (and keep it if the process is killed meanwhile); returns the MCB's clock to sleep on.
Clock& FlushBeforeSleep(MCB& mcb);

/// Shows E010 or E029 on the console for each line lost, with its message's catalogue text.
void ShowLostLogLines(const std::vector<LostLogLine>& lost);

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
