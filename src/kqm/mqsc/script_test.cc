/*
 * Checks the splitting of scripts by flattening the resulting commands, with their line numbers,
 * into one string per table row.
 */
#include "kqm/mqsc/script.h"

#include <gtest/gtest.h>

namespace kqm::mqsc {
namespace {

std::string Dump(const std::vector<ScriptCommand>& commands) {
  std::string out;
  // The closing bar makes trailing blanks visible, as in "1:DISPLAY QMGR |", where the blank
  // before the plus sign survives.
  for (const ScriptCommand& c : commands) out += std::to_string(c.line) + ":" + c.text + "|";
  return out;
}

// Line numbers count skipped lines as well, and a continued command keeps the number of its first
// line: PING QMGR after a two-line DEFINE is 3.
TEST(SplitScript, CommentsBlankLinesAndContinuations) {
  struct Case {
    const char* script;
    const char* dump;
  } cases[] = {
      {"", ""},
      {"\n\n   \n", ""},
      {"PING QMGR", "1:PING QMGR|"},
      {"PING QMGR\r\nDISPLAY QMGR\r\n", "1:PING QMGR|2:DISPLAY QMGR|"},
      {"* a comment\nPING QMGR\n  * indented comment\n", "2:PING QMGR|"},
      {"DEFINE QLOCAL(A) +\n     MAXDEPTH(5)\nPING QMGR", "1:DEFINE QLOCAL(A) MAXDEPTH(5)|3:PING QMGR|"},
      {"DEFINE QLOCAL(A) DESCR('ab+\n  cd')", "1:DEFINE QLOCAL(A) DESCR('abcd')|"},
      {"DEFINE +\n* not a comment inside a continuation\n", "1:DEFINE * not a comment inside a continuation|"},
      {"DISPLAY QMGR +", "1:DISPLAY QMGR |"},
      {"DISPLAY QMGR +\n", "1:DISPLAY QMGR |"},
      {"+\n+\n", ""},
      {"\n\nPING QMGR   \t\n", "3:PING QMGR|"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dump(SplitScript(c.script)), c.dump) << c.script;
}

}  // namespace
}  // namespace kqm::mqsc
