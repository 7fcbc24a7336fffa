// The status line: one line on a terminal that a long run rewrites in place (carriage return, the
// text, erase to the end of the line). The console's writer erases it before it writes, so what the
// console shows is the same as without it, and the next refresh draws it again. Without a stream
// (standard error is not a terminal, or the terminal is "dumb") nothing is ever written. One
// process-wide line, used from the run's one thread.
#pragma once

#include <cstdio>
#include <string_view>

namespace korvane {

/// Sends the status line to `stream`; null turns it off (erasing a line that is shown first).
void SetStatusLineStream(std::FILE* stream);

/// The stream for the program: standard error when it is a terminal whose TERM is not "dumb", else null.
std::FILE* TerminalStatusStream();

/// True while the status line has a stream.
bool StatusLineEnabled();

/// Replaces the line with `text`, cut to the terminal's width so that it never wraps.
void ShowStatusLine(std::string_view text);

/// Erases the line if one is shown, leaving the cursor at the start of the empty line.
void ClearStatusLine();

}  // namespace korvane
