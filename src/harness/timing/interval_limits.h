// Latency limits: the IntervalLimit entries of the Control section, checked once the interval
// statistics are written. A statistic above its limit, or a limit whose interval has no valid record,
// writes an E line to the log and the report and counts one failure in the exit status:
//
//   E+++ Interval Name=RoundTrip p99=63.2 ms exceeds the limit 50 ms.
#pragma once

#include <string>
#include <vector>

#include "harness/core/blocks_fwd.h"
#include "harness/core/control_info_blk.h"

namespace korvane {

struct LimitResult;

/// The measured value (milliseconds) of `limit`'s statistic over durations sorted ascending (seconds);
/// none when there are none.
std::optional<double> LimitStatisticMs(const IntervalLimitDef& limit, const std::vector<double>& sorted);

/// The outcome of `limit` for its measured value.
LimitResult JudgeLimit(const IntervalLimitDef& limit, std::optional<double> measured_ms);

/// The measured milliseconds as the breach line shows them: one decimal from 1 ms, three below.
std::string LimitValueText(double ms);

/// Writes the E line of every breached limit to the log and the report and adds the breaches to the
/// run's failures.
void ReportLimitBreaches(MCB& mcb, const std::vector<LimitResult>& limits);

}  // namespace korvane
