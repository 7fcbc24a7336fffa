// IntervalStats: the statistics of every interval, written to the report after the tests have run.
// The driver declares it with the other phases (harness/driver/phases.h).
#include <new>

#include "harness/core/alloc_failure.h"
#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/catalogue.h"
#include "harness/timing/duration_stats.h"
#include "harness/timing/time_base.h"

namespace korvane {
namespace {

void ReportStats(MCB& mcb, const DurationStats& stats) {
  ReportMsg(mcb, 101, stats.total, stats.count);
  ReportMsg(mcb, 102, stats.average, stats.median);
  ReportMsg(mcb, 103, stats.min, stats.max, stats.std_dev);
}

void ReportInterval(MCB& mcb, const IntervalInfoBlk& interval) {
  ReportMsg(mcb, 97, interval.name);
  if (interval.records.empty()) {
    ReportMsg(mcb, 109);
    return;
  }
  RecordSummary summary = SummariseRecords(interval.records, CounterFrequency(mcb));
  const std::size_t n = summary.durations.size();
  const IntervalStatistics stats = ComputeIntervalStatistics(std::move(summary.durations));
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

}  // namespace

int IntervalStats(MCB& mcb) {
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
    for (const auto& interval : mcb.intervals) ReportInterval(mcb, *interval);
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, 0, "IntervalStats", __LINE__, __FILE__, AllocReport::kLog);
    return -1;
  }
  ReportMsg(mcb, 107);
  return 0;
}

}  // namespace korvane
