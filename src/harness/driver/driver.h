// The driver of a run: the command line, the eleven start-up phases in their order, the run, the
// interval statistics and the end of the run, and the exit status that tells how far it got.
#pragma once

#include <span>
#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// One start-up phase as the driver calls it.
struct StartupPhase {
  std::string_view name;  // as shown in E153
  int (*run)(MCB& mcb, int argc, const char* const* argv);
  int exit_code;
};

/// The eleven phases in calling order.
std::span<const StartupPhase> StartupPhases();

/// Runs the phases in order until one returns -1 (or lets an exception out): then writes E153 naming
/// it, sets the failure flag and returns its exit code. Returns 0 when all succeed.
int RunStartupPhases(MCB& mcb, std::span<const StartupPhase> phases, int argc, const char* const* argv);

/// Runs KorvaneS on `mcb` and returns the process exit status. Without a script name it writes
/// the usage text to standard output and returns 255.
int RunKorvaneS(MCB& mcb, int argc, const char* const* argv);

}  // namespace korvane
