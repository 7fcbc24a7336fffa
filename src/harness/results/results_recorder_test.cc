// The run's results as the hooks fill them: log lines by test (and outside tests), steps over many
// executions, bounded lists, the MQMD fields that differ, and nothing kept when no file is asked for.
#include "harness/results/results_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness/core/command_blk.h"
#include "harness/log/log_test_fixture.h"
#include "harness/results/interval_results.h"
#include "harness/results/run_results.h"
#include "harness/results/svg_chart.h"

namespace korvane {
namespace {

// Drives the recorder's hooks and real LogMsg calls against an MCB and reads back the RunResults
// they fill. The fixture names a JUnit file before it calls StartResultsIfAsked, since without a
// file no results exist and results() would dereference null. Its test number 3 is the key under
// which the tests look up their entries. The last two tests stand apart from the fixture and check
// the histogram bins and the thinning of chart points.
class RecorderTest : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    control().junit_file = "r.xml";
    StartResultsIfAsked(mcb_);
    test_.number = 3;
    test_.name = "T";
  }
  RunResults& results() { return *Results(mcb_); }
  TestInfoBlk test_;
};

// Both variables are cleared first because they outrank the Control section, so a value left in
// the environment would defeat "NONE". The second half shows that results can still begin on a
// later call.
TEST(Recorder, KeepsNothingWhenNoFileIsAsked) {
  ::unsetenv("KORVANE_JUNIT");
  ::unsetenv("KORVANE_HTML");
  MCB mcb;
  mcb.control = std::make_unique<ControlInfoBlk>();
  mcb.control->junit_file = "NONE";
  StartResultsIfAsked(mcb);
  EXPECT_EQ(Results(mcb), nullptr);
  ::setenv("KORVANE_HTML", "/tmp/x.html", 1);
  StartResultsIfAsked(mcb);
  EXPECT_NE(Results(mcb), nullptr);
  ::unsetenv("KORVANE_HTML");
}

TEST_F(RecorderTest, LogLinesGoToTheTestBeingStepped) {
  LogMsg(mcb_, 999, "before");  // no log file: kept all the same
  {
    // The inner block ends the scope before "after" is logged, which sends that line back to the
    // run's lines.
    ResultsTestScope scope(mcb_, test_);
    LogMsg(mcb_, 996, 3, "broken");
    LogMsg(mcb_, 998, 3, "fine");
  }
  LogMsg(mcb_, 999, "after");
  const TestResult& t = results().tests.at(3);
  // Still running, because leaving the scope does not end a test; only RecordTestEnd does.
  EXPECT_EQ(t.outcome, TestOutcome::kRunning);
  EXPECT_EQ(t.log_lines, (std::vector<std::string>{"09:41:07 E+++ Test Num=003     broken.",
                                                    "09:41:07 I+++ Test Num=003     fine."}));
  EXPECT_EQ(t.error_lines, (std::vector<std::string>{"09:41:07 E+++ Test Num=003     broken."}));
  EXPECT_EQ(results().run_lines, (std::vector<std::string>{"09:41:07 I+++   before.", "09:41:07 I+++   after."}));
}

TEST_F(RecorderTest, LogLinesAreBounded) {
  ResultsTestScope scope(mcb_, test_);
  // Five lines beyond the bound must show up as five dropped, with the list exactly full.
  for (std::size_t i = 0; i < kKeptLogLinesPerTest + 5; ++i) LogMsg(mcb_, 998, 3, "x");
  EXPECT_EQ(results().tests.at(3).log_lines.size(), kKeptLogLinesPerTest);
  EXPECT_EQ(results().tests.at(3).log_lines_dropped, 5);
}

TEST_F(RecorderTest, StepsAddUpOverExecutions) {
  CommandBlk command(CommandType::kPutMsg);
  command.position = 4;
  command.state = CMD_RUN;  // still waiting: not counted
  RecordStep(mcb_, test_, command, 1.0);
  command.state = CMD_DONE;
  RecordStep(mcb_, test_, command, 0.5);
  // From here the same command counts as failed, as its state is CMD_DONE and the test's result is
  // not 0.
  test_.result = -1;
  test_.last_cc = 2;
  test_.last_rc = 2033;
  RecordStep(mcb_, test_, command, 1.5);
  const StepResult& step = results().tests.at(3).steps.at(4);
  EXPECT_EQ(step.name, "PutMsg");
  EXPECT_EQ(step.runs, 2);
  EXPECT_EQ(step.failed, 1);
  // 0.5 + 1.5; the 1.0 second passed while the command was waiting is not included.
  EXPECT_DOUBLE_EQ(step.total_seconds, 2.0);
  EXPECT_DOUBLE_EQ(step.max_seconds, 1.5);
  EXPECT_EQ(step.last_rc, 2033);
  EXPECT_EQ(results().tests.at(3).first_failed_command, "PutMsg");
  RecordTestEnd(mcb_, test_);
  EXPECT_EQ(results().tests.at(3).outcome, TestOutcome::kFailed);
}

TEST_F(RecorderTest, MessagesAreCutAndBounded) {
  control().html_data_limit = 4;
  // The limit is copied into the results only by this call, so changing the control block alone
  // would have no effect.
  StartResultsIfAsked(mcb_);
  MQMD md = {MQMD_DEFAULT};
  md.Priority = 7;
  const unsigned char data[] = {'A', 'B', 'C', 'D', 'E', 'F'};
  // Even turns are puts and odd ones gets: 1002 messages make 501 of each, of which 1000 are kept
  // and 2 dropped.
  for (std::size_t i = 0; i < kKeptMessages + 2; ++i) RecordMessage(mcb_, test_, i % 2 == 0, "Q", "QM", md, nullptr, data);
  ASSERT_EQ(results().messages.size(), kKeptMessages);
  EXPECT_EQ(results().messages_dropped, 2);
  EXPECT_EQ(results().tests.at(3).messages_put + results().tests.at(3).messages_got,
            static_cast<std::int64_t>(kKeptMessages + 2));
  const MessageResult& first = results().messages.front();
  EXPECT_EQ(first.data, "ABCD");
  // Four bytes are shown, but the length is that of the whole body.
  EXPECT_EQ(first.data_length, 6);
  EXPECT_EQ(first.mqmd_fields, (std::vector<std::pair<std::string, std::string>>{{"Priority", "7"}}));
}

TEST(IntervalResults, HistogramCountsEveryDuration) {
  std::vector<double> linear;
  for (int i = 0; i < 1000; ++i) linear.push_back(1.0 + i * 0.01);
  // Set to the opposite of the expected answer, so the check fails if the function does not write
  // it.
  bool log_bins = true;
  std::vector<HistogramBin> bins = LatencyHistogram(linear, log_bins);
  EXPECT_FALSE(log_bins);
  ASSERT_EQ(bins.size(), kHistogramBins);
  std::int64_t total = 0;
  for (const HistogramBin& bin : bins) total += bin.count;
  EXPECT_EQ(total, 1000);

  // A spread from 0.1 to 50 is a factor of 500 and calls for logarithmic bins, unlike the 1.0 to
  // 10.99 above.
  bins = LatencyHistogram({0.1, 0.2, 50.0}, log_bins);
  EXPECT_TRUE(log_bins);
  // The first and last bins hold 0.1 and 50.0; 0.2 must fall in a bin between them, or the sum
  // would be 3.
  EXPECT_EQ(bins.front().count + bins.back().count, 2);
  // Equal durations span no range to divide, so one bin holds them.
  EXPECT_EQ(LatencyHistogram({3.0, 3.0}, log_bins).size(), 1u);
  EXPECT_TRUE(LatencyHistogram({}, log_bins).empty());
}

TEST(SvgChart, ThinningAveragesGroups) {
  std::vector<ChartPoint> points;
  for (int i = 0; i < 10; ++i) points.push_back({static_cast<double>(i), static_cast<double>(i * 2)});
  const std::vector<ChartPoint> thin = Thinned(points, 5);
  ASSERT_EQ(thin.size(), 5u);
  // Ten points thinned to five are averaged in pairs: (0, 0) and (1, 2) give (0.5, 1.0).
  EXPECT_DOUBLE_EQ(thin[0].x, 0.5);
  EXPECT_DOUBLE_EQ(thin[0].y, 1.0);
  // A limit above the number of points leaves all ten in place.
  EXPECT_EQ(Thinned(points, 20).size(), 10u);
}

}  // namespace
}  // namespace korvane
