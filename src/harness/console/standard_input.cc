// The stream StdIn reads and the reading of one line from it.
#include <cstdio>
#include <optional>
#include <string>

#include "harness/console/console_commands.h"

namespace korvane {
namespace {

std::FILE* g_input = nullptr;

}  // namespace

std::FILE* StdInStream() { return g_input != nullptr ? g_input : stdin; }

std::FILE* SetStdInStream(std::FILE* stream) {
  std::FILE* previous = StdInStream();
  g_input = stream;
  return previous;
}

std::optional<std::string> ReadInputLine(std::FILE* stream) {
  if (stream == nullptr) return std::nullopt;
  std::string line;
  int c = 0;
  while (line.size() < kStdInLineLength && (c = std::fgetc(stream)) != EOF) {
    line += static_cast<char>(c);
    if (c == '\n') return line;
  }
  if (c == EOF) {
    if (line.empty() || std::ferror(stream)) return std::nullopt;
    return line;
  }
  // The line is longer than StdIn takes: the rest of it, up to and with its line feed, is dropped.
  while ((c = std::fgetc(stream)) != EOF && c != '\n') {
  }
  return line;
}

}  // namespace korvane
