// IntervalStats: the statistics of every interval, written to the report after the tests have run, then
// the latency limits checked on them (interval_limits.h).
// The driver declares it with the other phases (harness/driver/phases.h).
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "harness/core/alloc_failure.h"
#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/catalogue.h"
#include "harness/results/interval_results.h"
#include "harness/results/results_recorder.h"
#include "harness/results/run_results.h"
#include "harness/timing/duration_stats.h"
#include "harness/timing/interval_limits.h"
#include "harness/timing/time_base.h"

namespace korvane {
namespace {

void ReportStats(MCB& mcb, const DurationStats& stats) {
  ReportMsg(mcb, 101, stats.total, stats.count);
  ReportMsg(mcb, 102, stats.average, stats.median);
  ReportMsg(mcb, 103, stats.min, stats.max, stats.std_dev);
}

// The limits of the Control section that name `interval`, judged on its sorted durations.
void JudgeLimits(MCB& mcb, const std::string& interval, const std::vector<double>& sorted,
                 std::vector<LimitResult>& judged) {
  if (!mcb.control) return;
  for (const IntervalLimitDef& limit : mcb.control->interval_limits) {
    if (limit.interval == interval) judged.push_back(JudgeLimit(limit, LimitStatisticMs(limit, sorted)));
  }
}

void ReportInterval(MCB& mcb, const IntervalInfoBlk& interval, std::vector<LimitResult>& judged) {
  ReportMsg(mcb, 97, interval.name);
  RecordSummary summary = SummariseRecords(interval.records, CounterFrequency(mcb));
  std::vector<double>& sorted = summary.durations;
  std::sort(sorted.begin(), sorted.end());
  JudgeLimits(mcb, interval.name, sorted, judged);
  if (RunResults* results = Results(mcb)) {
    results->intervals.push_back(
        SummariseIntervalResult(interval, summary, sorted, CounterFrequency(mcb), mcb.run_start_counter));
  }
  if (interval.records.empty()) {
    ReportMsg(mcb, 109);
    return;
  }
  const std::size_t n = sorted.size();
  const IntervalStatistics stats = ComputeSortedIntervalStatistics(sorted);
  if (n == 0) {
    ReportMsg(mcb, 98);
  } else if (n == 1) {
    ReportMsg(mcb, 99);
    ReportMsg(mcb, 101, stats.full.total, stats.full.count);
  } else {
    ReportMsg(mcb, 99);
    ReportStats(mcb, stats.full);
    if (stats.has_semi) {
      ReportMsg(mcb, 100);
      ReportStats(mcb, stats.semi);
    }
  }
  if (summary.start_only != 0) ReportMsg(mcb, 104, summary.start_only);
  if (summary.end_only != 0) ReportMsg(mcb, 105, summary.end_only);
  if (summary.end_before_start != 0) ReportMsg(mcb, 106, summary.end_before_start);
}

// The limits whose interval no command measured.
void JudgeLimitsWithoutInterval(MCB& mcb, std::vector<LimitResult>& judged) {
  if (!mcb.control) return;
  for (const IntervalLimitDef& limit : mcb.control->interval_limits) {
    const bool known = std::any_of(mcb.intervals.begin(), mcb.intervals.end(),
                                   [&](const auto& interval) { return interval->name == limit.interval; });
    if (!known) judged.push_back(JudgeLimit(limit, std::nullopt));
  }
}

// After the statistics: the breached limits to the log and the report, and every limit to the results.
void FinishLimits(MCB& mcb, std::vector<LimitResult>& judged) {
  JudgeLimitsWithoutInterval(mcb, judged);
  ReportLimitBreaches(mcb, judged);
  if (RunResults* results = Results(mcb)) results->limits = std::move(judged);
}

int ReportStatistics(MCB& mcb, std::vector<LimitResult>& judged) {
  if (mcb.message_rate_used) {
    // msg_rate_stat1 counts the seconds whose target rate was achieved, msg_rate_stat2 those missed.
    ReportMsg(mcb, 107);
    ReportMsg(mcb, 128, mcb.msg_rate_stat1 + mcb.msg_rate_stat2, mcb.msg_rate_stat1, mcb.msg_rate_stat2);
  }
  ReportMsg(mcb, 107);
  ReportMsg(mcb, 93);
  if (mcb.intervals.empty()) {
    ReportMsg(mcb, 108);
    ReportMsg(mcb, 107);
    return 0;
  }
  try {
    for (const auto& interval : mcb.intervals) ReportInterval(mcb, *interval, judged);
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, 0, "IntervalStats", __LINE__, __FILE__, AllocReport::kLog);
    return -1;
  }
  ReportMsg(mcb, 107);
  return 0;
}

}  // namespace

int IntervalStats(MCB& mcb) {
  if (RunResults* results = Results(mcb)) {
    results->intervals_reported = true;
    results->rates_used = mcb.message_rate_used;
    results->rate_achieved = mcb.msg_rate_stat1;
    results->rate_missed = mcb.msg_rate_stat2;
  }
  std::vector<LimitResult> judged;
  const int result = ReportStatistics(mcb, judged);
  if (result == 0) FinishLimits(mcb, judged);
  return result;
}

}  // namespace korvane
