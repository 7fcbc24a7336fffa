// The waiting pattern of a command that polls (a queue depth, a file, a message, a time): the start,
// the give-up time and the time of the next "still waiting" detail line, on the performance counter.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct WaitTimes {
  std::int32_t max_wait = 0;      ///< seconds (the command's CmdMaxWait, or TestMaxWait)
  std::int64_t start = 0;         ///< counter when the wait began
  std::int64_t give_up = 0;       ///< start + max_wait seconds
  std::int64_t next_report = 0;   ///< counter at which the next waiting detail line is due
};

/// The wait of a command: its own `CmdMaxWait` in seconds when it gives one (0 or more), else the
/// Control section's `TestMaxWait`.
std::int32_t EffectiveMaxWait(const MCB& mcb, std::int32_t cmd_max_wait);

/// Starts a wait of `max_wait` seconds now; the first waiting line is due at once.
void StartWait(MCB& mcb, WaitTimes& wait, std::int32_t max_wait);

/// True once the give-up time has come.
bool WaitExpired(MCB& mcb, const WaitTimes& wait);

/// True when the next waiting line is due; it then becomes due `NextLogMsgInterval` seconds from now.
bool WaitReportDue(MCB& mcb, WaitTimes& wait);

}  // namespace korvane
