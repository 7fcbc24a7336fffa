// The console: the process's standard output, where ConsoleMsg and the fallbacks of the file writers
// write. Tests point it at a temporary stream to read what was written.
#pragma once

#include <cstdio>
#include <string_view>

namespace korvane {

/// The stream that stands for the console (standard output unless redirected).
std::FILE* ConsoleStream();

/// Points the console at `stream` (null restores standard output); returns the previous stream.
std::FILE* SetConsoleStream(std::FILE* stream);

/// Writes `text` to the console as it stands: no timestamp, no flush of its own. The log and report
/// lines made before it are written out first, so a log that shares the terminal or pipe keeps its
/// place and a failed log write is told where it was told when each line was written at once. A
/// status line that is shown (log/status_line.h) is erased first.
void WriteConsole(std::string_view text);

}  // namespace korvane
