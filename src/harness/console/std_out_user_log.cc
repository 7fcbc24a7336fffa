// StdOut and UserLog: a resolved text on the console ("===> <text>") or in the user log. Neither
// changes LastCC and LastRC when it succeeds, so an entry placed after a failing command records the
// failure's codes.
#include <string>

#include "harness/commands/variable_commands.h"
#include "harness/console/console_commands.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/log/console.h"
#include "harness/run/step_protocol.h"
#include "harness/values/resolve.h"

namespace korvane {
namespace {

// The resolved text, or the failure marker when resolution gave no text at all.
bool ResolveShown(MCB& mcb, TestInfoBlk& test, const SettingText& text, std::string& shown) {
  const bool ok = ResolveText(mcb, test, text, shown);
  if (!ok && shown.empty()) shown = kBadValue;
  return ok;
}

std::int32_t Completed(MCB& mcb, TestInfoBlk& test, CommandBlk& c) {
  InfoDetail(mcb, test, "Command execution complete");
  mcb.no_progress = false;
  c.state = CMD_COMPLETED;
  return 0;
}

template <class Blk>
std::int32_t Begin(MCB& mcb, TestInfoBlk& test, Blk& c) {
  WriteInitialise(mcb, test, c.Name());
  c.state = CMD_RUN;
  return 0;
}

std::int32_t StdOutRun(MCB& mcb, TestInfoBlk& test, StdOutBlk& c) {
  WriteRun(mcb, test, c.Name(), ". " + c.text.value_or(""));
  std::string shown;
  const bool ok = ResolveShown(mcb, test, c.text, shown);
  WriteConsole("===> " + shown + "\n");
  if (!ok) return FailCommand(mcb, test, c, kRcDependentStep);
  return Completed(mcb, test, c);
}

std::int32_t UserLogRun(MCB& mcb, TestInfoBlk& test, UserLogBlk& c) {
  WriteRun(mcb, test, c.Name());
  std::string shown;
  ResolveShown(mcb, test, c.text, shown);  // a failed resolution still writes its entry
  WriteUserLogEntry(mcb, shown);
  return Completed(mcb, test, c);
}

}  // namespace

std::int32_t ExecuteStdOutCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<StdOutBlk>(mcb, test, command, "ExecuteStdOutCmd", Begin<StdOutBlk>, StdOutRun);
}

std::int32_t ExecuteUserLogCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<UserLogBlk>(mcb, test, command, "ExecuteUserLogCmd", Begin<UserLogBlk>, UserLogRun);
}

}  // namespace korvane
