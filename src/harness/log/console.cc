#include "harness/log/console.h"

#include "harness/core/buffered_log_file.h"
#include "harness/log/message_writers.h"
#include "harness/log/status_line.h"

namespace korvane {
namespace {
std::FILE* console_stream = nullptr;
}  // namespace

std::FILE* ConsoleStream() { return console_stream ? console_stream : stdout; }

std::FILE* SetConsoleStream(std::FILE* stream) {
  std::FILE* previous = ConsoleStream();
  console_stream = stream;
  return previous;
}

void WriteConsole(std::string_view text) {
  ShowLostLogLines(FlushOpenLogFiles());
  if (text.empty()) return;
  ClearStatusLine();  // a terminal shows the console's text as it would without the status line
  std::fwrite(text.data(), 1, text.size(), ConsoleStream());
}

}  // namespace korvane
