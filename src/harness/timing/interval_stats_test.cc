// IntervalStats: the full and semi inter-quartile statistics of 1 to 10 durations, the middle-run
// bounds, the record classes and every report line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/driver/phases.h"
#include "harness/prep/prep_test_fixture.h"
#include "harness/timing/duration_stats.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;

// Counter ticks in a second, as SetUp makes this the counter frequency.
constexpr std::int64_t kSecond = 1'000'000'000;

// Builds intervals straight into the MCB and compares the report text, so a test covers the path
// from the raw records through classing, sorting and statistics to the printed lines.
class IntervalStatsTest : public PrepTest {
 protected:
  void SetUp() override {
    PrepTest::SetUp();
    mcb_.counter_frequency = kSecond;
    OpenLogAndReport();
  }

  // The list holds pointers, so the returned reference stays valid when more intervals are added,
  // until the list is cleared.
  IntervalInfoBlk& AddInterval(const std::string& name) {
    auto interval = std::make_unique<IntervalInfoBlk>();
    interval->name = name;
    interval->start_defined = interval->end_defined = true;
    mcb_.intervals.push_back(std::move(interval));
    return *mcb_.intervals.back();
  }

  // The cast cuts off any part of a tick. The durations used here are binary fractions such as
  // 0.25 and 1.75, so they convert exactly. The start does not affect the duration.
  static IntervalInfoRec Record(double seconds, std::int64_t start = 5 * kSecond) {
    IntervalInfoRec record;
    record.has_start = record.has_end = true;
    record.start = start;
    record.end = start + static_cast<std::int64_t>(seconds * kSecond);
    return record;
  }

  /// The report lines without their time prefix.
  Lines ReportLines() {
    Lines lines;
    // Cuts the 9 characters of the time prefix, which would differ between runs of the clock;
    // substr throws if a line is shorter than that.
    for (const std::string& line : LinesWith(Report(), "")) lines.push_back(line.substr(9));
    return lines;
  }
};

// The rule line that IntervalStats writes before and after the statistics, and once more ahead of
// the message rate totals.
constexpr const char* kRule = "I107 ==========================================================================";

// Unsorted durations; a case with n of them takes the first n.
constexpr double kDurations[] = {3.5, 0.25, 7.0, 1.75, 12.5, 4.0, 0.5, 9.75, 2.25, 6.0};

// One duration has only the I101 text, because ReportInterval leaves out the average, median and
// spread when n is 1.
struct StatsCase {
  int n;
  Lines full;  // I101, I102, I103 texts after their number and indentation
  Lines semi;  // the same for the middle run; empty below 4
};

// The position of a text picks its message number, so the texts must stand in the order I101,
// I102, I103, with no more than three of them.
Lines Indented(const Lines& lines) {
  static const char* kNumbers[] = {"I101         ", "I102         ", "I103         "};
  Lines out;
  for (std::size_t i = 0; i < lines.size(); ++i) out.push_back(kNumbers[i] + lines[i]);
  return out;
}

// For n = 4 the sorted durations are 0.25, 1.75, 3.5 and 7. The median is (1.75 + 3.5) / 2 =
// 2.625, and the middle run is 1.75 and 3.5 with total 5.25. The standard deviation divides by n,
// not n - 1: the squares sum to 25.3125, and the root of 25.3125 / 4 is 2.515576.
TEST_F(IntervalStatsTest, FullAndSemiInterQuartileStatisticsOfOneToTenDurations) {
  const StatsCase cases[] = {
      {1, {"Total=3.500000 ValidIntervalCount=1"}, {}},
      {2, {"Total=3.750000 ValidIntervalCount=2", "Average=1.875000 Median=1.875000", "Min=0.250000 Max=3.500000 StdDev=1.625000"}, {}},
      {3, {"Total=10.750000 ValidIntervalCount=3", "Average=3.583333 Median=3.500000", "Min=0.250000 Max=7.000000 StdDev=2.756306"}, {}},
      {4, {"Total=12.500000 ValidIntervalCount=4", "Average=3.125000 Median=2.625000", "Min=0.250000 Max=7.000000 StdDev=2.515576"},
          {"Total=5.250000 ValidIntervalCount=2", "Average=2.625000 Median=2.625000", "Min=1.750000 Max=3.500000 StdDev=0.875000"}},
      {5, {"Total=25.000000 ValidIntervalCount=5", "Average=5.000000 Median=3.500000", "Min=0.250000 Max=12.500000 StdDev=4.373214"},
          {"Total=12.250000 ValidIntervalCount=3", "Average=4.083333 Median=3.500000", "Min=1.750000 Max=7.000000 StdDev=2.182633"}},
      {6, {"Total=29.000000 ValidIntervalCount=6", "Average=4.833333 Median=3.750000", "Min=0.250000 Max=12.500000 StdDev=4.009537"},
          {"Total=7.500000 ValidIntervalCount=2", "Average=3.750000 Median=3.750000", "Min=3.500000 Max=4.000000 StdDev=0.250000"}},
      {7, {"Total=29.500000 ValidIntervalCount=7", "Average=4.214286 Median=3.500000", "Min=0.250000 Max=12.500000 StdDev=4.009873"},
          {"Total=9.250000 ValidIntervalCount=3", "Average=3.083333 Median=3.500000", "Min=1.750000 Max=4.000000 StdDev=0.964653"}},
      {8, {"Total=39.250000 ValidIntervalCount=8", "Average=4.906250 Median=3.750000", "Min=0.250000 Max=12.500000 StdDev=4.173835"},
          {"Total=16.250000 ValidIntervalCount=4", "Average=4.062500 Median=3.750000", "Min=1.750000 Max=7.000000 StdDev=1.890560"}},
      {9, {"Total=41.500000 ValidIntervalCount=9", "Average=4.611111 Median=3.500000", "Min=0.250000 Max=12.500000 StdDev=4.022698"},
          {"Total=18.500000 ValidIntervalCount=5", "Average=3.700000 Median=3.500000", "Min=1.750000 Max=7.000000 StdDev=1.839837"}},
      {10, {"Total=47.500000 ValidIntervalCount=10", "Average=4.750000 Median=3.750000", "Min=0.250000 Max=12.500000 StdDev=3.838945"},
           {"Total=15.750000 ValidIntervalCount=4", "Average=3.937500 Median=3.750000", "Min=2.250000 Max=6.000000 StdDev=1.350636"}},
  };
  for (const StatsCase& c : cases) {
    SCOPED_TRACE("n=" + std::to_string(c.n));
    // IntervalStats reports every interval in the MCB, so the previous case's interval has to go.
    mcb_.intervals.clear();
    // Starts a new report, since ReportLines returns the whole of it and would otherwise include
    // the earlier cases.
    OpenLogAndReport();
    IntervalInfoBlk& interval = AddInterval("Lat");
    // Starts lie 100 s apart, more than the longest duration of 12.5 s, so the records do not
    // overlap.
    for (int i = 0; i < c.n; ++i) interval.records.push_back(Record(kDurations[i], (i + 1) * 100 * kSecond));

    ASSERT_EQ(IntervalStats(mcb_), 0);

    Lines want = {kRule, "I093 Interval statistics.", "I097 Statistics for interval=\"Lat\".",
                  "I099     Full InterQuartile Deviation:"};
    for (const std::string& line : Indented(c.full)) want.push_back(line);
    // The semi inter-quartile block appears only from 4 durations on.
    if (!c.semi.empty()) {
      want.push_back("I100     Semi InterQuartile Deviation:");
      for (const std::string& line : Indented(c.semi)) want.push_back(line);
    }
    want.push_back(kRule);
    EXPECT_EQ(ReportLines(), want);
  }
}

// The bounds are zero-based and both inclusive. The run drops equally many values at each end, so
// first + last is n - 1: for n = 10, 3 to 6 drops three below and three above and keeps four.
TEST(DurationStats, MiddleRunBounds) {
  const struct {
    std::size_t n, first, last;
  } cases[] = {{4, 1, 2}, {5, 1, 3}, {6, 2, 3}, {7, 2, 4}, {8, 2, 5}, {9, 2, 6}, {10, 3, 6}, {11, 3, 7}, {12, 3, 8}};
  for (const auto& c : cases) {
    const MiddleRun run = SemiInterQuartileRun(c.n);
    EXPECT_EQ(run.first, c.first) << "n=" << c.n;
    EXPECT_EQ(run.last, c.last) << "n=" << c.n;
  }
}

// Calls the function that takes unsorted durations, whereas ReportInterval sorts them itself and
// uses the sorted variant.
TEST(DurationStats, OneToFourSeconds) {
  const IntervalStatistics stats = ComputeIntervalStatistics({4.0, 2.0, 1.0, 3.0});
  EXPECT_EQ(stats.full.count, 4);
  EXPECT_DOUBLE_EQ(stats.full.total, 10.0);
  EXPECT_DOUBLE_EQ(stats.full.average, 2.5);
  EXPECT_DOUBLE_EQ(stats.full.median, 2.5);
  EXPECT_DOUBLE_EQ(stats.full.min, 1.0);
  EXPECT_DOUBLE_EQ(stats.full.max, 4.0);
  // The squares about 2.5 sum to 5, and the root of 5 / 4 is 1.118034. The tolerance is half a
  // unit of the last decimal written here.
  EXPECT_NEAR(stats.full.std_dev, 1.118034, 5e-7);
  ASSERT_TRUE(stats.has_semi);
  // The middle run of the sorted values 1, 2, 3, 4 is 2 and 3.
  EXPECT_EQ(stats.semi.count, 2);
  EXPECT_DOUBLE_EQ(stats.semi.total, 5.0);
  EXPECT_DOUBLE_EQ(stats.semi.average, 2.5);
  EXPECT_DOUBLE_EQ(stats.semi.min, 2.0);
  EXPECT_DOUBLE_EQ(stats.semi.max, 3.0);
  EXPECT_DOUBLE_EQ(stats.semi.std_dev, 0.5);
}

TEST_F(IntervalStatsTest, RecordClassesAndTheirCountLines) {
  IntervalInfoBlk& a = AddInterval("A");
  IntervalInfoRec start_only;
  start_only.has_start = true;
  // An arbitrary tick: a record with one mark is counted in its class but adds no duration.
  start_only.start = 7;
  IntervalInfoRec end_only;
  end_only.has_end = true;
  end_only.end = 9;
  IntervalInfoRec reversed;  // end mark at 10 s, start mark at 12 s: 2 seconds
  reversed.has_start = reversed.has_end = reversed.end_before_start = true;
  reversed.end = 10 * kSecond;
  reversed.start = 12 * kSecond;
  // Two valid durations, 1 s and 2 s, among five records. The reversed record counts twice, as a
  // valid interval and in the I106 count.
  a.records = {start_only, Record(1.0), end_only, reversed, start_only};
  IntervalInfoBlk& b = AddInterval("B");
  // Has a record but no valid duration, which gives I098 and still the count lines.
  b.records = {start_only};
  // Has no records at all, which gives I109 and ends the interval's report there.
  AddInterval("C");

  ASSERT_EQ(IntervalStats(mcb_), 0);

  // Count lines appear only for counts other than zero, so B shows I104 without I105 or I106.
  EXPECT_EQ(ReportLines(), (Lines{kRule, "I093 Interval statistics.",
                                  "I097 Statistics for interval=\"A\".",
                                  "I099     Full InterQuartile Deviation:",
                                  "I101         Total=3.000000 ValidIntervalCount=2",
                                  "I102         Average=1.500000 Median=1.500000",
                                  "I103         Min=1.000000 Max=2.000000 StdDev=0.500000",
                                  "I104     IntervalStart only count=2",
                                  "I105     IntervalEnd only count=1",
                                  "I106     IntervalEnd before IntervalStart count=1",
                                  "I097 Statistics for interval=\"B\".",
                                  "I098     No valid intervals were observed",
                                  "I104     IntervalStart only count=1",
                                  "I097 Statistics for interval=\"C\".",
                                  "I109     No interval records were obtained",
                                  kRule}));
}

TEST_F(IntervalStatsTest, NoIntervalsAndTheMessageRateTotals) {
  ASSERT_EQ(IntervalStats(mcb_), 0);
  // Without intervals the report stops after I108 but is still closed by the rule.
  EXPECT_EQ(ReportLines(), (Lines{kRule, "I093 Interval statistics.", "I108     No intervals were defined", kRule}));

  OpenLogAndReport();
  mcb_.message_rate_used = true;
  mcb_.msg_rate_stat1 = 7;
  mcb_.msg_rate_stat2 = 2;
  ASSERT_EQ(IntervalStats(mcb_), 0);
  // The total is 7 + 2 = 9 seconds. The rate totals come before the interval heading, with a rule
  // of their own.
  EXPECT_EQ(ReportLines(),
            (Lines{kRule, "I128 For a total of 9 seconds message rates were achieved=7 times and missed=2 times.", kRule,
                   "I093 Interval statistics.", "I108     No intervals were defined", kRule}));
}

TEST_F(IntervalStatsTest, StampsFromElsewhereGiveFiniteDurations) {
  // A received stamp may carry any counter; the span must not overflow.
  IntervalInfoBlk& a = AddInterval("A");
  IntervalInfoRec wild;
  wild.has_start = wild.has_end = true;
  // The span from INT64_MIN to INT64_MAX is 2^64 - 1 ticks, which a signed 64-bit subtraction
  // cannot hold.
  wild.start = INT64_MIN;
  wild.end = INT64_MAX;
  a.records = {wild, wild};
  ASSERT_EQ(IntervalStats(mcb_), 0);
  const Lines totals = LinesWith(Report(), "I101");
  ASSERT_EQ(totals.size(), 1u);
  // Each span is about 18446744073.7096 s, and the two add up to this total. Only four decimals
  // are compared, as neighbouring doubles of this size lie about 0.0000076 apart and the last
  // printed digits are not exact.
  EXPECT_NE(totals[0].find("Total=36893488147.4191"), std::string::npos) << totals[0];
}

}  // namespace
}  // namespace korvane
