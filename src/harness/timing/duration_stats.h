// The statistics of an interval's durations: the full set and the semi inter-quartile middle run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "harness/core/interval_info_blk.h"

namespace korvane {

/// What the records of one interval amount to.
struct RecordSummary {
  std::vector<double> durations;       ///< seconds, of the records with both marks, in record order
  std::int32_t start_only = 0;         ///< records with a start mark alone
  std::int32_t end_only = 0;           ///< records with an end mark alone
  std::int32_t end_before_start = 0;   ///< valid records whose end mark came first
};

/// Classifies the records: a valid record lasts (end - start) seconds, or (start - end) when its end
/// mark came first.
RecordSummary SummariseRecords(const std::list<IntervalInfoRec>& records, std::int64_t frequency);

struct DurationStats {
  std::int32_t count = 0;
  double total = 0.0;
  double average = 0.0;
  double median = 0.0;
  double min = 0.0;
  double max = 0.0;
  double std_dev = 0.0;  ///< population standard deviation (divided by count)
};

/// Inclusive element positions, counting from 0, of a sorted set's middle run.
struct MiddleRun {
  std::size_t first = 0;
  std::size_t last = 0;
};

/// The middle run of `n` sorted durations (n of 4 or more): h = n / 2, r = n mod 4, m = h for r 0
/// or 3, h + 1 for r 1, h - 1 for r 2, k = m / 2; h - k to h + k for odd n, to h + k - 1 for even n.
MiddleRun SemiInterQuartileRun(std::size_t n);

/// Statistics of sorted durations `sorted[first..last]`; the median is the median of that range.
/// An empty range gives all zeros.
DurationStats StatsOfRange(const std::vector<double>& sorted, std::size_t first, std::size_t last);

/// The full statistics and, for 4 or more durations, those of the middle run (whose median is the
/// full median). `durations` need not be sorted.
struct IntervalStatistics {
  DurationStats full;
  bool has_semi = false;
  DurationStats semi;
};
IntervalStatistics ComputeIntervalStatistics(std::vector<double> durations);

/// The same for durations already sorted ascending.
IntervalStatistics ComputeSortedIntervalStatistics(const std::vector<double>& sorted);

/// The nearest-rank percentile `percent` (above 0, at most 100) of durations sorted ascending: the
/// smallest duration that at least `percent` per cent of them do not exceed. Exact for any count,
/// since every duration is kept; 0 for no durations.
double NearestRankPercentile(const std::vector<double>& sorted, double percent);

}  // namespace korvane
