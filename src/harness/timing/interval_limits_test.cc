// Percentiles and latency limits: nearest-rank percentiles, the breach lines after the statistics (in
// the log and the report, the rest of the report unchanged), limits without valid records, and the
// failures they add to the exit status.
#include "harness/timing/interval_limits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/driver/exit_codes.h"
#include "harness/driver/phases.h"
#include "harness/prep/prep_test_fixture.h"
#include "harness/timing/duration_stats.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;
// Used as the counter frequency, so one tick is a nanosecond and one millisecond is 1,000,000
// ticks.
constexpr std::int64_t kSecond = 1'000'000'000;

TEST(NearestRankPercentile, OfSortedDurations) {
  std::vector<double> hundred;
  // Element i holds the value i + 1, so each expected value is also the rank that was chosen.
  for (int i = 1; i <= 100; ++i) hundred.push_back(i);
  struct Case {
    double percent;
    double value;
  };
  // With 100 values, 99.9 gives rank 99.9 and rounds up to 100, 1.5 rounds up to 2, and 0.5 rounds
  // up to 1.
  const Case cases[] = {{50, 50}, {90, 90}, {99, 99}, {99.9, 100}, {100, 100}, {0.5, 1}, {1, 1}, {1.5, 2}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NearestRankPercentile(hundred, c.percent), c.value) << c.percent;

  std::vector<double> thousand;
  for (int i = 1; i <= 1000; ++i) thousand.push_back(i);
  EXPECT_DOUBLE_EQ(NearestRankPercentile(thousand, 99.9), 999);  // not moved up by rounding
  EXPECT_DOUBLE_EQ(NearestRankPercentile({7.0}, 50), 7.0);
  EXPECT_DOUBLE_EQ(NearestRankPercentile({}, 50), 0.0);
}

TEST(LimitValueText, OneDecimalFromAMillisecond) {
  EXPECT_EQ(LimitValueText(63.24), "63.2");
  // Exactly 1 ms is the boundary and already takes the single decimal.
  EXPECT_EQ(LimitValueText(1.0), "1.0");
  EXPECT_EQ(LimitValueText(0.0432), "0.043");
}

// Builds intervals and limits directly in the MCB, so each test can run IntervalStats on known
// durations without running a script.
class IntervalLimitsTest : public PrepTest {
 protected:
  void SetUp() override {
    PrepTest::SetUp();
    mcb_.counter_frequency = kSecond;
    OpenLogAndReport();
  }

  // An interval whose records last the given milliseconds.
  void AddInterval(const std::string& name, const std::vector<double>& ms) {
    auto interval = std::make_unique<IntervalInfoBlk>();
    interval->name = name;
    for (double m : ms) {
      IntervalInfoRec record;
      record.has_start = record.has_end = true;
      // The start is arbitrary because only the difference between the marks counts. A value of 10
      // ms ends 10,000,000 ticks later.
      record.start = kSecond;
      record.end = kSecond + static_cast<std::int64_t>(m * 1'000'000);
      interval->records.push_back(record);
    }
    mcb_.intervals.push_back(std::move(interval));
  }

  void AddLimit(const std::string& interval, IntervalLimitDef::Statistic statistic, double percent,
                const std::string& label, double max_ms) {
    IntervalLimitDef limit;
    limit.interval = interval;
    limit.statistic = statistic;
    // The percentage matters only for the percentile statistic, so the other limits pass 0.
    limit.percent = percent;
    limit.label = label;
    limit.max_ms = max_ms;
    control().interval_limits.push_back(limit);
  }

  Lines Texts(const std::string& file) const {
    Lines lines;
    // Drops the time and the space after it, such as "09:41:07 ", so that lines can be compared
    // whatever the clock shows.
    for (const std::string& line : LinesWith(file, "")) lines.push_back(line.substr(9));
    return lines;
  }
};

TEST_F(IntervalLimitsTest, BreachesFollowTheStatisticsInLogAndReport) {
  std::vector<double> ms;
  // Of the 100 records, 99 last 10 ms and one lasts 63.2 ms. Rank 99 therefore still falls on 10
  // ms, the maximum is 63.2, and the mean is (990 + 63.2) / 100 = 10.532.
  for (int i = 1; i <= 100; ++i) ms.push_back(i == 100 ? 63.2 : 10.0);
  AddInterval("RoundTrip", ms);
  AddLimit("RoundTrip", IntervalLimitDef::Statistic::kPercentile, 99, "p99", 50);   // 10 ms: met
  AddLimit("RoundTrip", IntervalLimitDef::Statistic::kMax, 0, "max", 50);           // breached
  AddLimit("RoundTrip", IntervalLimitDef::Statistic::kMean, 0, "mean", 10.2);       // 10.532: breached
  AddLimit("Missing", IntervalLimitDef::Statistic::kPercentile, 99.9, "p99.9", 5);  // no such interval

  // Breaches do not change the return value of the statistics phase; they show up in the counter
  // and the exit code checked below.
  ASSERT_EQ(IntervalStats(mcb_), 0);

  const Lines report = Texts(Report());
  ASSERT_GE(report.size(), 4u);
  // The last four lines are the closing rule of the statistics and the three breaches, in the
  // order the limits were added. The p99 limit is met and writes nothing.
  const Lines tail(report.end() - 4, report.end());
  EXPECT_EQ(tail, (Lines{"I107 ==========================================================================",
                         "E+++ Interval Name=RoundTrip max=63.2 ms exceeds the limit 50 ms.",
                         "E+++ Interval Name=RoundTrip mean=10.5 ms exceeds the limit 10.2 ms.",
                         "E+++ Interval Name=Missing has no valid records for the limit p99.9 5 ms."}));
  EXPECT_EQ(LinesWith(Log(), "E+++ Interval").size(), 3u);
  EXPECT_EQ(mcb_.limit_breaches, 3);
  // The exit code equals the number of breached limits here because nothing else failed in this
  // run.
  EXPECT_EQ(CompletedRunExitCode(mcb_), 3);
}

TEST_F(IntervalLimitsTest, TheReportIsUnchangedWhenLimitsAreMet) {
  AddInterval("A", {1.0, 2.0, 3.0, 4.0});
  ASSERT_EQ(IntervalStats(mcb_), 0);
  // Taken before any limit exists, as the reference for the second run.
  const Lines without = Texts(Report());

  // The files are opened again so that the comparison covers the second run alone.
  OpenLogAndReport();
  // Half of four records is rank 2, which is the 2 ms record, so this also checks that a value
  // equal to its limit passes.
  AddLimit("A", IntervalLimitDef::Statistic::kPercentile, 50, "p50", 2.0);  // p50 is 2 ms: not above
  ASSERT_EQ(IntervalStats(mcb_), 0);
  EXPECT_EQ(Texts(Report()), without);
  EXPECT_EQ(mcb_.limit_breaches, 0);
}

TEST_F(IntervalLimitsTest, AnIntervalWithoutValidRecordsBreaches) {
  auto interval = std::make_unique<IntervalInfoBlk>();
  interval->name = "B";
  // A record with only a start mark has no duration, so the interval exists but leaves nothing to
  // measure.
  IntervalInfoRec start_only;
  start_only.has_start = true;
  interval->records.push_back(start_only);
  mcb_.intervals.push_back(std::move(interval));
  AddLimit("B", IntervalLimitDef::Statistic::kMean, 0, "mean", 1);
  ASSERT_EQ(IntervalStats(mcb_), 0);
  EXPECT_EQ(LinesWith(Report(), "E+++").size(), 1u);
  // The newline in the expected text proves that the line ends in exactly one full stop after
  // ReportLimitBreaches has stripped it and the message has put it back.
  EXPECT_NE(Report().find("E+++ Interval Name=B has no valid records for the limit mean 1 ms.\n"), std::string::npos);
}

}  // namespace
}  // namespace korvane
