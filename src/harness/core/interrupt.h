// Interrupted runs: SIGINT and SIGTERM.
//
// The first signal only records its number; the scheduler sees it at the next step boundary and ends
// the run in order (waiting commands give up, the tests still active end incomplete, the interval
// statistics and EndRun follow as for any run). The real clock's sleeps end early once a signal is
// recorded, so a long wait does not hold the run. A second signal ends the process at once, as the
// signal's default action would. The state is one process-wide signal number, safe to read from any
// thread.
#pragma once

namespace korvane {

/// Installs the handlers of SIGINT and SIGTERM (the program's main does this once).
void InstallInterruptHandlers();

/// The number of the first signal received, or 0 while none has been.
int PendingInterrupt();

/// Records `signal_number` as if it had been received (0 forgets it); for tests.
void SetPendingInterrupt(int signal_number);

}  // namespace korvane
