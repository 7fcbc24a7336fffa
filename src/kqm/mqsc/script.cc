// Splitting MQSC scripts into commands (tested by script_test.cc).
#include "kqm/mqsc/script.h"

namespace kqm::mqsc {
namespace {

// The line feed is left out because SplitScript cuts lines at it; the carriage return is included
// so that CRLF scripts lose it with the trailing blanks.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<ScriptCommand> SplitScript(std::string_view script) {
  std::vector<ScriptCommand> commands;
  ScriptCommand current;
  bool continued = false;
  int line_number = 0;
  size_t pos = 0;
  // The bound includes script.size() so that a last line without a line feed is still read; pos
  // then becomes size + 1 and ends the loop.
  while (pos <= script.size()) {
    size_t end = script.find('\n', pos);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;

    std::string_view text = TrimRight(line);
    if (!continued) {
      std::string_view start = TrimLeft(text);
      // Tested just outside a continuation, so a continued line starting with an asterisk is
      // command text.
      if (start.empty() || start.front() == '*') continue;
      current.line = line_number;
      // Also resets the string after the move into commands below.
      current.text.clear();
    } else {
      text = TrimLeft(text);
    }
    continued = !text.empty() && text.back() == '+';
    if (continued) text.remove_suffix(1);
    current.text.append(text);
    if (!continued && !TrimLeft(current.text).empty()) commands.push_back(std::move(current));
  }
  if (continued && !TrimLeft(current.text).empty()) commands.push_back(std::move(current));
  return commands;
}

}  // namespace kqm::mqsc
