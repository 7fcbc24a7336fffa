// The status line on a terminal. Tests: run/run_progress_test.cc, tests/progress (a real terminal).
#include "harness/log/status_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace korvane {
namespace {

std::FILE* status_stream = nullptr;
bool shown = false;

constexpr std::string_view kEraseLine = "\r\033[K";

// Columns of the terminal behind `stream`; 0 when it cannot say.
std::size_t TerminalWidth(std::FILE* stream) {
  winsize size{};
  if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

void Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), status_stream);
  std::fflush(status_stream);
}

}  // namespace

void SetStatusLineStream(std::FILE* stream) {
  ClearStatusLine();
  status_stream = stream;
}

std::FILE* TerminalStatusStream() {
  if (!isatty(STDERR_FILENO)) return nullptr;
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return nullptr;
  return stderr;
}

bool StatusLineEnabled() { return status_stream != nullptr; }

void ShowStatusLine(std::string_view text) {
  if (status_stream == nullptr) return;
  // The last column stays free: a line that fills it would wrap on some terminals.
  const std::size_t width = TerminalWidth(status_stream);
  if (width > 1 && text.size() > width - 1) text = text.substr(0, width - 1);
  std::string line;
  line.reserve(text.size() + kEraseLine.size());
  line.append("\r").append(text).append("\033[K");
  Write(line);
  shown = true;
}

void ClearStatusLine() {
  if (!shown || status_stream == nullptr) return;
  shown = false;
  Write(kEraseLine);
}

}  // namespace korvane
