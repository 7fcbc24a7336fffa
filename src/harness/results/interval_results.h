// The statistics of one interval as the result files show them: counts, mean, percentiles, a latency
// histogram and latency over the run. Built by IntervalStats from the same durations as the report.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "harness/core/interval_info_blk.h"
#include "harness/results/run_results.h"
#include "harness/timing/duration_stats.h"

namespace korvane {

/// Bins of the histogram and slots of the latency-over-run chart.
inline constexpr std::size_t kHistogramBins = 40;
inline constexpr std::size_t kLatencySlots = 120;

/// The percentiles the files show, as labels and per cent.
struct PercentileMark {
  const char* label;
  double percent;
};
inline constexpr PercentileMark kShownPercentiles[] = {
    {"p50", 50.0}, {"p90", 90.0}, {"p95", 95.0}, {"p99", 99.0}, {"p99.9", 99.9}, {"max", 100.0},
};

/// `sorted` holds the valid durations in seconds, ascending; `records` are the interval's records in
/// arrival order (for the latency over the run, counted from `run_start_counter`).
IntervalResult SummariseIntervalResult(const IntervalInfoBlk& interval, const RecordSummary& summary,
                                       const std::vector<double>& sorted, std::int64_t frequency,
                                       std::int64_t run_start_counter);

/// Histogram bins over the sorted durations (milliseconds): linear from the smallest to the largest,
/// or logarithmic when the largest is more than 20 times the smallest (`log_bins` tells which).
std::vector<HistogramBin> LatencyHistogram(const std::vector<double>& sorted_ms, bool& log_bins);

}  // namespace korvane
