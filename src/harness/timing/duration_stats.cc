/*
 * Turns the start and end marks of an interval into durations in seconds and computes statistics
 * over them. SummariseRecords yields the durations in record order, and ComputeIntervalStatistics
 * sorts its own copy before passing it on. The full set and, from four durations up, its middle
 * run both go through StatsOfRange. The percentile is computed separately and, like the other
 * functions that take sorted durations, relies on ascending order without checking it. Nothing is
 * shared between calls.
 */
#include "harness/timing/duration_stats.h"

#include <algorithm>
#include <cmath>

#include "harness/timing/time_base.h"

namespace korvane {

RecordSummary SummariseRecords(const std::list<IntervalInfoRec>& records, std::int64_t frequency) {
  RecordSummary summary;
  // A record with neither mark matches no branch and is not counted anywhere.
  for (const IntervalInfoRec& record : records) {
    if (record.has_start && !record.has_end) {
      ++summary.start_only;
    } else if (record.has_end && !record.has_start) {
      ++summary.end_only;
    } else if (record.has_start && record.has_end) {
      if (record.end_before_start) {
        // The arguments are swapped so that a record whose end came first still gives a positive
        // length.
        summary.durations.push_back(TickSpan(record.start, record.end, frequency));
        ++summary.end_before_start;
      } else {
        summary.durations.push_back(TickSpan(record.end, record.start, frequency));
      }
    }
  }
  return summary;
}

// For n = 10, h is 5, m is 4 and k is 2, giving positions 3 to 6. For n = 9, h is 4, m is 5 and k
// is 2, giving 2 to 6. The caller must keep n at 4 or more: n = 2 would give 1 to 0, and n = 0
// would wrap the unsigned subtraction.
MiddleRun SemiInterQuartileRun(std::size_t n) {
  const std::size_t h = n / 2;
  std::size_t m = h;
  switch (n % 4) {
    case 1: m = h + 1; break;
    case 2: m = h - 1; break;
    default: break;
  }
  const std::size_t k = m / 2;
  return {h - k, n % 2 == 1 ? h + k : h + k - 1};
}

DurationStats StatsOfRange(const std::vector<double>& sorted, std::size_t first, std::size_t last) {
  DurationStats stats;
  if (sorted.empty() || first > last || last >= sorted.size()) return stats;
  const std::size_t n = last - first + 1;
  stats.count = static_cast<std::int32_t>(n);
  for (std::size_t i = first; i <= last; ++i) stats.total += sorted[i];
  stats.average = stats.total / static_cast<double>(n);
  stats.min = sorted[first];
  stats.max = sorted[last];
  // For positions 3 to 6, n is 4 and mid is 5, so the median averages elements 4 and 5.
  const std::size_t mid = first + n / 2;
  stats.median = n % 2 == 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2.0;
  double squares = 0.0;
  for (std::size_t i = first; i <= last; ++i) {
    const double d = stats.average - sorted[i];
    squares += d * d;
  }
  stats.std_dev = std::sqrt(squares / static_cast<double>(n));
  return stats;
}

IntervalStatistics ComputeIntervalStatistics(std::vector<double> durations) {
  std::sort(durations.begin(), durations.end());
  return ComputeSortedIntervalStatistics(durations);
}

IntervalStatistics ComputeSortedIntervalStatistics(const std::vector<double>& durations) {
  IntervalStatistics result;
  const std::size_t n = durations.size();
  if (n == 0) return result;
  if (n < 2) {
    result.full.count = 1;
    result.full.total = durations.front();
    return result;
  }
  result.full = StatsOfRange(durations, 0, n - 1);
  if (n >= 4) {
    const MiddleRun run = SemiInterQuartileRun(n);
    result.semi = StatsOfRange(durations, run.first, run.last);
    // The run is centred on the full set, so both medians rest on the same elements.
    result.semi.median = result.full.median;
    result.has_semi = true;
  }
  return result;
}

double NearestRankPercentile(const std::vector<double>& sorted, double percent) {
  if (sorted.empty()) return 0.0;
  const double n = static_cast<double>(sorted.size());
  // A small tolerance keeps ranks such as 99.9% of 1000 (999.0000000001) from moving up by one.
  double rank = std::ceil(percent / 100.0 * n - 1e-9);
  // The clamp keeps the index below inside the vector, since a rank of 0 would wrap around when 1
  // is subtracted.
  rank = std::clamp(rank, 1.0, n);
  return sorted[static_cast<std::size_t>(rank) - 1];
}

}  // namespace korvane
