// Entry point of KorvaneS: KorvaneS <ScriptFile> [parameter ...]
#include <cstdio>

#include "harness/core/interrupt.h"
#include "harness/core/mcb.h"
#include "harness/driver/driver.h"
#include "harness/log/status_line.h"

namespace {
// The one MCB of the process; it lives until the process ends.
korvane::MCB g_mcb;
}  // namespace

int main(int argc, char** argv) {
  // Console lines reach a file or a pipe as they are written, so a run that is killed keeps them.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  korvane::InstallInterruptHandlers();
  // The progress of a run on standard error's last line, only when a person watches it.
  korvane::SetStatusLineStream(korvane::TerminalStatusStream());
  return korvane::RunKorvaneS(g_mcb, argc, argv);
}
