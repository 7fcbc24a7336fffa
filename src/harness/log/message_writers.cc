// Writing catalogue messages to the files of the run and to the console.
#include "harness/log/message_writers.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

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

// Bytes a file's buffer may hold before it is written out between flush points (a start-up that
// prepares many tests, a step that logs a great deal).
constexpr std::size_t kFlushThreshold = 64 * 1024;

enum class Fallback { kErrorsToConsole, kAllToConsole };

// Where a message goes and what is said when writing it fails: the buffered log or report, or the
// user log's stream.
struct Channel {
  BufferedLogFile* buffered;
  std::FILE* stream;
  Fallback fallback;
  int write_error;  // E010 or E029

  bool Open() const { return buffered != nullptr ? static_cast<bool>(*buffered) : stream != nullptr; }
};

Channel LogChannel(MCB& mcb) {
  return {mcb.control ? &mcb.control->log_stream : nullptr, nullptr, Fallback::kErrorsToConsole, 10};
}
Channel ReportChannel(MCB& mcb) {
  return {mcb.control ? &mcb.control->report_stream : nullptr, nullptr, Fallback::kAllToConsole, 29};
}
Channel UserLogChannel(MCB& mcb) {
  return {nullptr, mcb.control ? mcb.control->user_log_stream.get() : nullptr, Fallback::kErrorsToConsole, 10};
}

// Writes `line` (the time and the formatted text of message `number`) to the channel's open file.
// The log and the report keep the line in their buffers (written at the next flush point); the user
// log writes and flushes it at once. A failed write is told on the console with the unformatted text;
// the stream's error indicator is then cleared so the next line is tried afresh.
void WriteLine(MCB& mcb, const Channel& channel, int number, const std::string& line) {
  if (channel.buffered != nullptr) {
    channel.buffered->Append(line, number, channel.write_error);
    if (channel.buffered->PendingBytes() >= kFlushThreshold) FlushLogFiles(mcb);
    return;
  }
  bool failed = std::fwrite(line.data(), 1, line.size(), channel.stream) != line.size();
  if (std::fflush(channel.stream) != 0) failed = true;
  if (std::ferror(channel.stream)) failed = true;
  if (failed) {
    ConsoleMsg(channel.write_error, kStreamErrorBit, GetMessageText(number));
    std::clearerr(channel.stream);
  }
}

// The formatted text of a message as one line that starts with the time, taken now (whenever the
// line reaches the file).
std::string TimedLine(MCB& mcb, std::string_view text) {
  std::string line = LogTimeText(mcb);
  line += ' ';
  line += text;
  return line;
}

// Writes the formatted text of message `number` as one timestamped line, or applies the channel's
// fallback when its file is not open.
void WriteMessage(MCB& mcb, const Channel& channel, int number, const std::string& text) {
  if (!channel.Open()) {
    if (channel.fallback == Fallback::kAllToConsole || IsErrorMessage(number)) WriteConsole(text);
    return;
  }
  WriteLine(mcb, channel, number, TimedLine(mcb, text));
}

// Whether the text of catalogue message `number` starts with the test's number (" Test Num=%03d"
// after its code), decided once for the whole catalogue.
bool StartsWithTestNumber(int number) {
  static const std::vector<bool> starts = [] {
    std::vector<bool> result(kInfoDetail + 1, false);
    for (int n = 0; n <= kInfoDetail; ++n) {
      const std::string_view text = GetMessageText(n);
      result[n] = text.size() >= 18 && text.substr(4, 14) == " Test Num=%03d";
    }
    return result;
  }();
  return number >= 0 && number <= kInfoDetail && starts[number];
}

// The test a line belongs to: the number its "Test Num=" shows, or 0.
std::int64_t TestOf(int number, MsgArgs args) {
  if (!StartsWithTestNumber(number)) return 0;
  if (args.empty() || args[0].kind() != MsgArg::Kind::kInteger) return 0;
  return args[0].integer();
}

// Writes a log line under TestLog Detail="Errors" (error_detail_filter.h).
void WriteLogLineForErrors(MCB& mcb, const Channel& channel, int number, MsgArgs args,
                           const std::string& text) {
  using Kind = ErrorDetailFilter::Kind;
  const char letter = MessageLetter(number);
  Kind kind = Kind::kNumbered;
  if (letter == 'E' || letter == 'W') {
    kind = Kind::kError;
  } else if (number >= kFirstDetail) {
    kind = Kind::kDetail;
  }
  std::vector<ErrorDetailFilter::Line> lines;
  mcb.control->log_detail_filter.Take(kind, TestOf(number, args), number, TimedLine(mcb, text), lines);
  for (const auto& [line_number, line] : lines) WriteLine(mcb, channel, line_number, line);
}

// True when the channel has no file and drops the message: it is then not formatted at all, which
// keeps the run's many information messages cheap when the log is suppressed.
bool Dropped(const Channel& channel, int number) {
  return !channel.Open() && channel.fallback == Fallback::kErrorsToConsole && !IsErrorMessage(number);
}

// An error that went into the log file is kept for the console when a start-up phase collects them.
void KeepLoggedError(const Channel& channel, int number, const std::string& text) {
  if (!channel.Open() || !IsErrorMessage(number)) return;
  if (LoggedErrors* kept = LoggedErrors::Current()) kept->Keep(text);
}

}  // namespace

std::string LogTimeText(MCB& mcb) {
  // Many lines share a second: its text is made once.
  static Clock* last_clock = nullptr;
  static std::time_t last_second = 0;
  static std::string last_text;
  Clock& clock = mcb.clock ? *mcb.clock : SystemClock();
  const std::time_t now = clock.Now();
  if (&clock != last_clock || now != last_second || last_text.empty()) {
    last_text = FormatLocalTime(clock, now);
    last_clock = &clock;
    last_second = now;
  }
  return last_text;
}

void LogMsgArgs(MCB& mcb, int number, MsgArgs args) {
  const Channel channel = LogChannel(mcb);
  const bool kept = mcb.results != nullptr;  // the result files keep the log lines, log file or not
  if (Dropped(channel, number) && !kept) return;
  const std::string text = FormatMessage(number, args);
  if (kept) RecordLogText(mcb, LogTimeText(mcb), text);
  if (mcb.control && mcb.control->log_detail == LogDetail::kErrors && channel.Open()) {
    WriteLogLineForErrors(mcb, channel, number, args, text);
  } else if (!Dropped(channel, number)) {
    WriteMessage(mcb, channel, number, text);
  }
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
  std::FILE* stream = UserLogChannel(mcb).stream;
  if (stream == nullptr) {
    LogMsg(mcb, 160, text);
    return true;
  }
  std::string line = TimedLine(mcb, text);
  line += '\n';
  bool ok = std::fwrite(line.data(), 1, line.size(), stream) == line.size() && !std::ferror(stream);
  std::clearerr(stream);
  return ok;
}

void ShowLostLogLines(const std::vector<LostLogLine>& lost) {
  for (const LostLogLine& line : lost) ConsoleMsg(line.write_error, kStreamErrorBit, GetMessageText(line.message));
}

void FlushLogFiles(MCB& mcb) {
  if (!mcb.control) return;
  BufferedLogFile* const files[] = {&mcb.control->log_stream, &mcb.control->report_stream};
  ShowLostLogLines(FlushInOrder(files));
}

Clock& FlushBeforeSleep(MCB& mcb) {
  FlushLogFiles(mcb);
  return *mcb.clock;
}

void CloseLogFiles(MCB& mcb) {
  if (!mcb.control) return;
  FlushLogFiles(mcb);
  mcb.control->log_stream.reset();
  mcb.control->report_stream.reset();
  mcb.control->user_log_stream.reset();
}

}  // namespace korvane
