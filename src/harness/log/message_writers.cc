// Writing catalogue messages to the files of the run and to the console.
#include "harness/log/message_writers.h"

#include <cstdio>
#include <string>

#include "harness/log/catalogue.h"
#include "harness/log/console.h"
#include "harness/log/element_path.h"
#include "harness/log/message_format.h"

namespace korvane {
namespace {

// The open streams of the run; none until the files are opened.
std::FILE* LogStream(MCB&) { return nullptr; }
std::FILE* ReportStream(MCB&) { return nullptr; }
std::FILE* UserLogStream(MCB&) { return nullptr; }

enum class Fallback { kErrorsToConsole, kAllToConsole };

// Writes the formatted text of message `number` to `stream`, or applies the fallback when the stream
// is not open.
void WriteMessage(std::FILE* stream, Fallback fallback, int number, const std::string& text) {
  if (stream == nullptr) {
    if (fallback == Fallback::kAllToConsole || IsErrorMessage(number)) WriteConsole(text);
    return;
  }
}

}  // namespace

void LogMsgArgs(MCB& mcb, int number, MsgArgs args) {
  WriteMessage(LogStream(mcb), Fallback::kErrorsToConsole, number, FormatMessage(number, args));
}

void ReportMsgArgs(MCB& mcb, int number, MsgArgs args) {
  WriteMessage(ReportStream(mcb), Fallback::kAllToConsole, number, FormatMessage(number, args));
}

void UserLogMsgArgs(MCB& mcb, int number, MsgArgs args) {
  WriteMessage(UserLogStream(mcb), Fallback::kErrorsToConsole, number, FormatMessage(number, args));
}

void ConsoleMsgArgs(int number, MsgArgs args) { WriteConsole(FormatMessage(number, args)); }

void LogElementPathMsg(MCB& mcb, int number, std::string_view path) {
  WriteMessage(LogStream(mcb), Fallback::kErrorsToConsole, number, FormatElementPathMsg(number, path));
}

}  // namespace korvane
