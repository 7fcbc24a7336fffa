// System: runs a command through the command interpreter and checks its return code. Running the
// script's command is the command's job; the text reaches the shell as the script wrote it, resolved.
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/commands/wait_commands.h"
#include "harness/console/console_commands.h"
#include "harness/core/interrupt.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/log/console.h"
#include "harness/log/message_writers.h"
#include "harness/log/status_line.h"
#include "harness/run/reason_codes.h"
#include "harness/run/step_protocol.h"

namespace korvane {

std::int32_t DecodeSystemStatus(int status) {
  if (status == -1) return kRcSystemNotRun;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return kSignalExitBase + WTERMSIG(status);
  return kRcSystemNotRun;
}

namespace {

constexpr std::string_view kStep = "ExecuteSystemCmd";

std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, SystemBlk& c) {
  WriteInitialise(mcb, test, c.Name(), " Command=" + c.command.value_or(""));
  if (!ResolveText(mcb, test, c.command, c.resolved_command)) return FailCommand(mcb, test, c, kRcUnresolved);
  SetTestCCRC(test, 0, 0);
  c.state = CMD_RUN;
  return 0;
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, SystemBlk& c) {
  WriteRun(mcb, test, c.Name(), " Command=" + c.resolved_command);
  // What the program has written so far comes before what the command writes, on a clean line.
  FlushLogFiles(mcb);
  ClearStatusLine();
  std::fflush(ConsoleStream());
  std::fflush(stdout);
  std::fflush(stderr);
  errno = 0;
  const int status = std::system(c.resolved_command.c_str());
  const int error = errno;
  // system() ignores SIGINT in this process while the command runs, so an interrupt typed at the
  // terminal ends only the command: its death by SIGINT stands for the interrupt the run missed.
  if (status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGINT && PendingInterrupt() == 0) {
    SetPendingInterrupt(SIGINT);
  }
  const std::int32_t rc = DecodeSystemStatus(status);
  if (status == -1) {
    ErrorDetail(mcb, test, "Unable to start the command interpreter errno=" + std::to_string(error));
  }
  if (rc == 0) {
    InfoDetail(mcb, test, "Command execution successful. RC=0");
    return CompleteCommand(mcb, test, c, 0, 0);
  }
  if (c.ignore_rc) {
    InfoDetail(mcb, test, "Command execution complete. Non-zero RC=" + std::to_string(rc) + " ignored");
    return CompleteCommand(mcb, test, c, 0, 0);
  }
  ErrorDetail(mcb, test, "Command execution failed. RC=" + std::to_string(rc));
  return FailRun(mcb, test, c, kCcHarnessFailure, rc, std::nullopt, IfFollowsRule(test));
}

}  // namespace

std::int32_t ExecuteSystemCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<SystemBlk>(mcb, test, command, kStep, Initialise, Run);
}

}  // namespace korvane
