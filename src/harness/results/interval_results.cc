// The interval statistics of the result files (see interval_results.h). Tested by
// interval_results_test.cc.
#include "harness/results/interval_results.h"

#include <algorithm>
#include <cmath>

#include "harness/timing/time_base.h"

namespace korvane {
namespace {

// Latency over the run: each valid record falls into the slot of its start time.
std::vector<LatencySlot> LatencyOverRun(const std::list<IntervalInfoRec>& records, std::int64_t frequency,
                                        std::int64_t run_start_counter) {
  // `at` is the record's start in seconds after the run began, `ms` its latency.
  struct Point {
    double at;
    double ms;
  };
  std::vector<Point> points;
  for (const IntervalInfoRec& record : records) {
    // A record with only one of its two ends has no duration and is left out.
    if (!record.has_start || !record.has_end) continue;
    // When the end was stamped before the start, the end is the earlier moment. It then places the
    // record on the time axis, and the swapped arguments keep the later counter first in the span.
    const std::int64_t first = record.end_before_start ? record.end : record.start;
    const double duration = record.end_before_start ? TickSpan(record.start, record.end, frequency)
                                                    : TickSpan(record.end, record.start, frequency);
    points.push_back({TickSpan(first, run_start_counter, frequency), duration * 1000.0});
  }
  // The code below reads the front element and subtracts one from the slot count, so it needs at
  // least one point.
  if (points.empty()) return {};
  double from = points.front().at;
  double to = points.front().at;
  for (const Point& p : points) {
    from = std::min(from, p.at);
    to = std::max(to, p.at);
  }
  // There are never more slots than points: 3 records give 3 slots, 500 records give
  // kLatencySlots.
  const std::size_t slots = std::min<std::size_t>(kLatencySlots, points.size());
  // If every record started at the same moment the range is zero. A width of one second then
  // avoids a division by zero, and all points fall into the first slot.
  const double width = to > from ? (to - from) / static_cast<double>(slots) : 1.0;
  std::vector<LatencySlot> over(slots);
  std::vector<double> sums(slots, 0.0);
  for (std::size_t i = 0; i < slots; ++i) {
    over[i].from_seconds = from + width * static_cast<double>(i);
    over[i].to_seconds = from + width * static_cast<double>(i + 1);
  }
  for (const Point& p : points) {
    auto slot = static_cast<std::size_t>((p.at - from) / width);
    // The latest point lands one past the end. With 4 slots over 0 to 8 seconds the width is 2,
    // and 8 / 2 gives 4, which is brought back to slot 3.
    slot = std::min(slot, slots - 1);
    ++over[slot].count;
    sums[slot] += p.ms;
    over[slot].max_ms = std::max(over[slot].max_ms, p.ms);
  }
  // Slots without a record are dropped, which keeps the mean free of a division by zero. The
  // result can therefore have gaps in time between neighbouring slots.
  std::vector<LatencySlot> used;
  for (std::size_t i = 0; i < slots; ++i) {
    if (over[i].count == 0) continue;
    over[i].mean_ms = sums[i] / static_cast<double>(over[i].count);
    used.push_back(over[i]);
  }
  return used;
}

}  // namespace

// The input must be ascending: its ends are taken as the range, and the counting loop only moves
// forward through the bins.
std::vector<HistogramBin> LatencyHistogram(const std::vector<double>& sorted_ms, bool& log_bins) {
  log_bins = false;
  if (sorted_ms.empty()) return {};
  const double low = sorted_ms.front();
  const double high = sorted_ms.back();
  // Equal durations give one bin of zero width that holds them all, as there is no range to
  // divide.
  if (high <= low) return {{low, high, static_cast<std::int64_t>(sorted_ms.size())}};
  // The test for a positive minimum comes first because it protects the division and the
  // logarithmic edges. Durations from 1 to 20 ms stay linear, from 1 to 21 ms they become
  // logarithmic.
  log_bins = low > 0.0 && high / low > 20.0;
  std::vector<HistogramBin> bins(kHistogramBins);
  for (std::size_t i = 0; i < kHistogramBins; ++i) {
    const double a = static_cast<double>(i) / kHistogramBins;
    const double b = static_cast<double>(i + 1) / kHistogramBins;
    if (log_bins) {
      // Neighbouring edges differ by a constant factor. From 1 to 10000 ms, a quarter of the way
      // (bin 10) starts at 10 ms.
      bins[i].from_ms = low * std::pow(high / low, a);
      bins[i].to_ms = low * std::pow(high / low, b);
    } else {
      bins[i].from_ms = low + (high - low) * a;
      bins[i].to_ms = low + (high - low) * b;
    }
  }
  // A value equal to an upper edge belongs to the next bin. The last bin has no such exit, so it
  // takes the maximum even if rounding puts its edge slightly below.
  std::size_t bin = 0;
  for (double ms : sorted_ms) {
    while (bin + 1 < kHistogramBins && ms >= bins[bin].to_ms) ++bin;
    ++bins[bin].count;
  }
  return bins;
}

IntervalResult SummariseIntervalResult(const IntervalInfoBlk& interval, const RecordSummary& summary,
                                       const std::vector<double>& sorted, std::int64_t frequency,
                                       std::int64_t run_start_counter) {
  IntervalResult result;
  result.name = interval.name;
  result.records = static_cast<std::int64_t>(interval.records.size());
  result.valid = static_cast<std::int64_t>(sorted.size());
  result.start_only = summary.start_only;
  result.end_only = summary.end_only;
  result.end_before_start = summary.end_before_start;
  // Without a valid duration only the counts are filled in. The return must stay ahead of the
  // range below, where size minus one would wrap round.
  if (sorted.empty()) return result;
  const DurationStats full = StatsOfRange(sorted, 0, sorted.size() - 1);
  result.mean_ms = full.average * 1000.0;
  result.min_ms = full.min * 1000.0;
  result.std_dev_ms = full.std_dev * 1000.0;
  for (const PercentileMark& mark : kShownPercentiles) {
    result.percentiles_ms.emplace_back(mark.label, NearestRankPercentile(sorted, mark.percent) * 1000.0);
  }
  // The statistics work in seconds and the result in milliseconds. Scaling keeps the ascending
  // order that LatencyHistogram relies on.
  std::vector<double> sorted_ms(sorted.size());
  std::transform(sorted.begin(), sorted.end(), sorted_ms.begin(), [](double s) { return s * 1000.0; });
  result.histogram = LatencyHistogram(sorted_ms, result.log_bins);
  // The sorted durations no longer tell when each one happened, so this goes back to the records.
  result.over_run = LatencyOverRun(interval.records, frequency, run_start_counter);
  return result;
}

}  // namespace korvane
