// Latency limits (see interval_limits.h). Tested by interval_limits_test.cc.
#include "harness/timing/interval_limits.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <numeric>

#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/log/catalogue.h"
#include "harness/results/junit_report.h"
#include "harness/results/run_results.h"
#include "harness/timing/duration_stats.h"

namespace korvane {

// Expects ascending durations in seconds: the maximum is simply the last element and the
// percentile is picked by position. Returning none for an empty set avoids a division by zero in
// the mean and lets JudgeLimit tell "no records" from a measured 0.
std::optional<double> LimitStatisticMs(const IntervalLimitDef& limit, const std::vector<double>& sorted) {
  if (sorted.empty()) return std::nullopt;
  double seconds = 0.0;
  switch (limit.statistic) {
    case IntervalLimitDef::Statistic::kMean:
      seconds = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
      break;
    case IntervalLimitDef::Statistic::kMax:
      seconds = sorted.back();
      break;
    case IntervalLimitDef::Statistic::kPercentile:
      seconds = NearestRankPercentile(sorted, limit.percent);
      break;
  }
  return seconds * 1000.0;
}

std::string LimitValueText(double ms) {
  char text[64];
  std::snprintf(text, sizeof text, ms >= 1.0 ? "%.1f" : "%.3f", ms);
  return text;
}

// A limit that is met leaves the line empty and the breach flag unset. A missing measurement
// counts as a breach, so an interval that never ran cannot pass unnoticed.
LimitResult JudgeLimit(const IntervalLimitDef& limit, std::optional<double> measured_ms) {
  LimitResult result;
  result.interval = limit.interval;
  result.statistic = limit.label;
  result.max_ms = limit.max_ms;
  result.measured_ms = measured_ms;
  const std::string limit_text = ShortestDoubleText(limit.max_ms) + " ms";
  if (!measured_ms) {
    result.breached = true;
    result.line = "E+++ Interval Name=" + limit.interval + " has no valid records for the limit " + limit.label + " " +
                  limit_text + ".";
  } else if (*measured_ms > limit.max_ms) {
    result.breached = true;
    result.line = "E+++ Interval Name=" + limit.interval + " " + limit.label + "=" + LimitValueText(*measured_ms) +
                  " ms exceeds the limit " + limit_text + ".";
  }
  return result;
}

void ReportLimitBreaches(MCB& mcb, const std::vector<LimitResult>& limits) {
  for (const LimitResult& limit : limits) {
    if (!limit.breached) continue;
    // The run's own error line "E+++ %s.": the text between the prefix and the full stop.
    std::string_view text = limit.line;
    // Removing more characters than a view holds is undefined, so the count is capped at the
    // length of the text.
    text.remove_prefix(std::min(text.size(), std::string_view("E+++ ").size()));
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    LogMsg(mcb, kRunErrorDetail, text);
    ReportMsg(mcb, kRunErrorDetail, text);
    // Each breached limit counts once, even though it is written to both the log and the report.
    ++mcb.limit_breaches;
  }
}

}  // namespace korvane
