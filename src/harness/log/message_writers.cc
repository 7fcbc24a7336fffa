// Writing catalogue messages to the files of the run and to the console.
#include "harness/log/message_writers.h"

#include <cstdio>
#include <string>

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/log/console.h"
#include "harness/log/element_path.h"
#include "harness/log/logged_errors.h"
#include "harness/log/message_format.h"
#include "harness/results/results_recorder.h"

namespace korvane {
namespace {

// The value E010 and E029 show for a failed write: the stream's error-indicator bit.
constexpr int kStreamErrorBit = 32;

std::FILE* LogStream(MCB& mcb) { return mcb.control ? mcb.control->log_stream.get() : nullptr; }
std::FILE* ReportStream(MCB& mcb) { return mcb.control ? mcb.control->report_stream.get() : nullptr; }
std::FILE* UserLogStream(MCB& mcb) { return mcb.control ? mcb.control->user_log_stream.get() : nullptr; }

enum class Fallback { kErrorsToConsole, kAllToConsole };

// Where a message goes and what is said when writing it fails.
struct Channel {
  std::FILE* stream;
  Fallback fallback;
  int write_error;  // E010 or E029
};

Channel LogChannel(MCB& mcb) { return {LogStream(mcb), Fallback::kErrorsToConsole, 10}; }
Channel ReportChannel(MCB& mcb) { return {ReportStream(mcb), Fallback::kAllToConsole, 29}; }
Channel UserLogChannel(MCB& mcb) { return {UserLogStream(mcb), Fallback::kErrorsToConsole, 10}; }

// Writes the formatted text of message `number` as one timestamped, flushed line, or applies the
// channel's fallback when its file is not open. A failed write or flush is told on the console with
// the unformatted text; the error indicator is then cleared so the next line is tried afresh.
void WriteMessage(MCB& mcb, const Channel& channel, int number, const std::string& text) {
  if (channel.stream == nullptr) {
    if (channel.fallback == Fallback::kAllToConsole || IsErrorMessage(number)) WriteConsole(text);
    return;
  }
  std::string line = LogTimeText(mcb);
  line += ' ';
  line += text;
  bool failed = std::fwrite(line.data(), 1, line.size(), channel.stream) != line.size();
  if (std::fflush(channel.stream) != 0) failed = true;
  if (std::ferror(channel.stream)) failed = true;
  if (failed) {
    ConsoleMsg(channel.write_error, kStreamErrorBit, GetMessageText(number));
    std::clearerr(channel.stream);
  }
}

// True when the channel has no file and drops the message: it is then not formatted at all, which
// keeps the run's many information messages cheap when the log is suppressed.
bool Dropped(const Channel& channel, int number) {
  return channel.stream == nullptr && channel.fallback == Fallback::kErrorsToConsole && !IsErrorMessage(number);
}

// An error that went into the log file is kept for the console when a start-up phase collects them.
void KeepLoggedError(const Channel& channel, int number, const std::string& text) {
  if (channel.stream == nullptr || !IsErrorMessage(number)) return;
  if (LoggedErrors* kept = LoggedErrors::Current()) kept->Keep(text);
}

}  // namespace

std::string LogTimeText(MCB& mcb) {
  Clock& clock = mcb.clock ? *mcb.clock : SystemClock();
  return FormatLocalTime(clock, clock.Now());
}

void LogMsgArgs(MCB& mcb, int number, MsgArgs args) {
  const Channel channel = LogChannel(mcb);
  const bool kept = mcb.results != nullptr;  // the result files keep the log lines, log file or not
  if (Dropped(channel, number) && !kept) return;
  const std::string text = FormatMessage(number, args);
  if (kept) RecordLogText(mcb, LogTimeText(mcb), text);
  if (!Dropped(channel, number)) WriteMessage(mcb, channel, number, text);
  KeepLoggedError(channel, number, text);
}

void ReportMsgArgs(MCB& mcb, int number, MsgArgs args) {
  WriteMessage(mcb, ReportChannel(mcb), number, FormatMessage(number, args));
}

void UserLogMsgArgs(MCB& mcb, int number, MsgArgs args) {
  const Channel channel = UserLogChannel(mcb);
  if (Dropped(channel, number)) return;
  WriteMessage(mcb, channel, number, FormatMessage(number, args));
}

void ConsoleMsgArgs(int number, MsgArgs args) { WriteConsole(FormatMessage(number, args)); }

void LogElementPathMsg(MCB& mcb, int number, std::string_view path) {
  const std::string text = FormatElementPathMsg(number, path);
  WriteMessage(mcb, LogChannel(mcb), number, text);
  KeepLoggedError(LogChannel(mcb), number, text);
}

bool WriteUserLogEntry(MCB& mcb, std::string_view text) {
  std::FILE* stream = UserLogStream(mcb);
  if (stream == nullptr) {
    LogMsg(mcb, 160, text);
    return true;
  }
  std::string line = LogTimeText(mcb);
  line += ' ';
  line += text;
  line += '\n';
  bool ok = std::fwrite(line.data(), 1, line.size(), stream) == line.size() && !std::ferror(stream);
  std::clearerr(stream);
  return ok;
}

void CloseLogFiles(MCB& mcb) {
  if (!mcb.control) return;
  mcb.control->log_stream.reset();
  mcb.control->report_stream.reset();
  mcb.control->user_log_stream.reset();
}

}  // namespace korvane
