// MQSC script text split into commands: comments from "*" at line start are dropped, blank lines
// skipped, and a line ending in "+" continues on the next line (its leading blanks removed).
// Pure text work, no state; safe to call from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kqm::mqsc {

/// One command of a script and the line (from 1) where it starts.
struct ScriptCommand {
  int line = 0;
  std::string text;
};

/// Splits a script into its commands; a continuation left open at the end ends the last command.
std::vector<ScriptCommand> SplitScript(std::string_view script);

}  // namespace kqm::mqsc
