// The message-rate engine on the fake clock: when each message may leave, the per-second accounting
// (I129, I130, I132 and the achieved / missed counts), INCREMENTAL runs and the refused values.
#include "harness/timing/message_rate.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness/commands/message_rate_blk.h"
#include "harness/core/test_info_blk.h"
#include "harness/prep/prep_test_fixture.h"
#include "harness/values/variable.h"

namespace korvane {
namespace {

// Counter readings are compared with these nanosecond constants directly, so the expectations hold
// only while the fake clock counts one tick per nanosecond.
constexpr std::int64_t kMilli = 1'000'000;
constexpr std::int64_t kSecond = 1'000'000'000;

// Drives one MessageRateBlk through Put and keeps what the engine allowed: sent_at_ holds the
// counter at each permitted put and rate_of_ the rate in force then. Time moves only when the
// engine sleeps or Put spends its cost, so gaps can be checked exactly rather than within a
// tolerance.
class MessageRateTest : public PrepTest {
 protected:
  void SetUp() override {
    PrepTest::SetUp();
    mcb_.counter_frequency = kCounterFrequency;
    mcb_.half_milli_ticks = kCounterFrequency / 2000;
    test_.number = 4;
    // Half-way through a second, so the first use has to wait for the next one.
    clock_.AdvanceNanos(kSecond / 2);
  }

  // Sets only the five script values. The engine's own state in the block, such as initialise and
  // completed, stays as it was, so a test that wants a fresh start replaces rate_ or sets those
  // flags itself.
  void Rate(MessageRateMode mode, std::string from, std::string to, std::string incr = "0",
            std::string interval = "0") {
    rate_.mode = mode;
    rate_.from = std::move(from);
    rate_.to = std::move(to);
    rate_.incr = std::move(incr);
    rate_.interval = std::move(interval);
  }

  // One put: asks the engine, then spends `put_cost` as the put itself would.
  RateStep Put(std::int64_t put_cost = 0) {
    const RateStep step = PaceMessageRate(mcb_, test_, rate_);
    // Only permitted puts are recorded, which keeps sent_at_ and rate_of_ the same length. The
    // rate is read after the call because the engine stores its choice for the second in the test
    // block.
    if (step == RateStep::kGo) {
      sent_at_.push_back(clock_.Counter());
      rate_of_.push_back(test_.current_msg_rate);
    }
    clock_.AdvanceNanos(put_cost);
    return step;
  }

  // The log lines with this message number.
  std::vector<std::string> LogLines(const std::string& number) {
    std::vector<std::string> lines;
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);) {
      // The nine characters before the message number are dropped, so expected texts start at the
      // number itself.
      if (line.find(" " + number + " ") != std::string::npos) lines.push_back(line.substr(9));
    }
    return lines;
  }

  // Creates the variable on first use and overwrites it afterwards, so a later call changes what a
  // %Name% in the rate resolves to.
  void SetVar(std::string_view name, std::string value) {
    VarInfoBlk* var = FindVariable(test_.variables, name);
    if (var == nullptr) var = AppendNewVariable(test_.variables, VarType::kStr, name, std::nullopt);
    var->value = std::move(value);
  }

  std::vector<std::int64_t> Gaps() const {
    std::vector<std::int64_t> gaps;
    // There is one gap fewer than there are puts; with fewer than two puts the result is empty and
    // a loop over it checks nothing.
    for (std::size_t i = 1; i < sent_at_.size(); ++i) gaps.push_back(sent_at_[i] - sent_at_[i - 1]);
    return gaps;
  }

  TestInfoBlk test_;
  MessageRateBlk rate_;
  std::vector<std::int64_t> sent_at_;
  std::vector<std::int32_t> rate_of_;
};

TEST_F(MessageRateTest, BurstSendsTheSecondsMessagesAtOnceThenWaitsOutTheSecond) {
  OpenLogAndReport();
  Rate(MessageRateMode::kBurst, "3", "3");
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Put(10 * kMilli), RateStep::kGo);

  // The first use waited for a whole second; the three messages of that second left back to back.
  ASSERT_EQ(sent_at_.size(), 4u);
  EXPECT_EQ(sent_at_[0] % kSecond, 0);
  EXPECT_EQ(sent_at_[1] - sent_at_[0], 10 * kMilli);
  EXPECT_EQ(sent_at_[2] - sent_at_[1], 10 * kMilli);
  // The fourth waited 970 single milliseconds for the next second.
  EXPECT_EQ(sent_at_[3], sent_at_[0] + kSecond);
  EXPECT_EQ(LogLines("I130"),
            std::vector<std::string>{"I130 Message rate executed 970 SleepMillis(1) calls to wait out the second."});
  EXPECT_EQ(LogLines("I129"), std::vector<std::string>{"I129 Message rate target=3 actual=3."});
  // The fourth put opened a second second, so a rate was selected twice, while I129 above appears
  // once because only the first second has ended.
  EXPECT_EQ(LogLines("I132").size(), 2u);
  EXPECT_EQ(LogLines("I132").front(),
            "I132 Test Num=004     For this second Rate=3 selected for <MessageRate From=\"3\" To=\"3\">.");
  EXPECT_EQ(mcb_.msg_rate_stat1, 1);
  EXPECT_EQ(mcb_.msg_rate_stat2, 0);
  EXPECT_EQ(test_.current_msg_rate, 3);
}

TEST_F(MessageRateTest, PacedSpacesTheMessagesEvenlyFromTheStartOfEachSecond) {
  OpenLogAndReport();
  Rate(MessageRateMode::kPaced, "4", "4");
  for (int i = 0; i < 9; ++i) ASSERT_EQ(Put(3 * kMilli), RateStep::kGo);

  // At 4 a second the messages are due every 250 ms. The 3 ms cost of a put is absorbed by the
  // wait and does not add up from one message to the next.
  for (std::int64_t gap : Gaps()) EXPECT_EQ(gap, 250 * kMilli);
  EXPECT_EQ(sent_at_[4] - sent_at_[0], kSecond);
  EXPECT_EQ(LogLines("I129"),
            (std::vector<std::string>{"I129 Message rate target=4 actual=4.", "I129 Message rate target=4 actual=4."}));
  // Nine puts are two full seconds of four plus one; the ninth closes the second of them and
  // starts a third that is not counted yet.
  EXPECT_EQ(mcb_.msg_rate_stat1, 2);
  EXPECT_EQ(mcb_.msg_rate_stat2, 0);
}

TEST_F(MessageRateTest, PutsSlowerThanThePaceGoAtOnceAndTheSecondCountsAsMissed) {
  OpenLogAndReport();
  Rate(MessageRateMode::kPaced, "10", "10");
  // Each put takes 150 ms: no waiting, and only 7 fit into the second.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(Put(150 * kMilli), RateStep::kGo);

  // The puts start at 0, 150, ... 900 ms, which makes seven. The eighth starts at 1050 ms, already
  // inside the next second, so there is nothing to wait out and no I130 is written.
  for (std::int64_t gap : Gaps()) EXPECT_EQ(gap, 150 * kMilli);
  EXPECT_EQ(LogLines("I129"), std::vector<std::string>{"I129 Message rate target=10 actual=7."});
  EXPECT_TRUE(LogLines("I130").empty());
  EXPECT_EQ(mcb_.msg_rate_stat1, 0);
  EXPECT_EQ(mcb_.msg_rate_stat2, 1);
}

TEST_F(MessageRateTest, ASecondLeftUnfinishedIsNeitherLoggedNorCounted) {
  OpenLogAndReport();
  Rate(MessageRateMode::kPaced, "5", "5");
  // A second is accounted for when a later put finds it over. These three cost no time of their
  // own and stay within one second, short of its target of 5, so no put closes it.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Put(), RateStep::kGo);
  EXPECT_TRUE(LogLines("I129").empty());
  EXPECT_EQ(mcb_.msg_rate_stat1 + mcb_.msg_rate_stat2, 0);
}

TEST_F(MessageRateTest, RandomGapsStayBetweenHalfAMillisecondAndTheWidenedPace) {
  OpenLogAndReport();
  Rate(MessageRateMode::kRandom, "15", "15");
  std::int64_t widest = 0;
  for (int i = 0; i < 15 * 20; ++i) ASSERT_EQ(Put(), RateStep::kGo);
  // Within each second (15 messages) the gaps are drawn; 1.4 x 1/15 s is the widest a gap may be.
  for (std::size_t i = 1; i < sent_at_.size(); ++i) {
    // Skipping by index relies on every second delivering exactly its 15 messages.
    if (i % 15 == 0) continue;  // the first message of a second follows the wait for it
    const std::int64_t gap = sent_at_[i] - sent_at_[i - 1];
    EXPECT_GE(gap, kSecond / 2000);
    // The pace is 66,666,666 ticks, so the limit is about 93.3 ms; the extra tick allows for
    // rounding to whole ticks.
    EXPECT_LE(gap, static_cast<std::int64_t>(1.4 * static_cast<double>(kSecond / 15)) + 1);
    widest = std::max(widest, gap);
  }
  EXPECT_GT(widest, kSecond / 15);  // gaps reach past the plain pace, as the factor allows
  // The 300 puts span 20 seconds and the last one is still open. The sum is checked because the
  // test fixes how many seconds were closed, not how they were judged.
  EXPECT_EQ(mcb_.msg_rate_stat1 + mcb_.msg_rate_stat2, 19);
}

TEST_F(MessageRateTest, ARangeSeedsTheGeneratorWithFromSoARunRepeats) {
  OpenLogAndReport();
  Rate(MessageRateMode::kBurst, "5", "50");
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Put(kMilli), RateStep::kGo);
  // The rates are kept per put, not per second, so the comparison below also covers how many puts
  // each chosen rate lasted.
  const std::vector<std::int32_t> first_run = rate_of_;
  for (std::int32_t r : first_run) {
    EXPECT_GE(r, 5);
    EXPECT_LE(r, 50);
  }

  // A second engine starting from another generator state chooses the same rates.
  MessageRateBlk again;
  again.mode = MessageRateMode::kBurst;
  again.from = "5";
  again.to = "50";
  rate_ = again;
  // Moves the generator away from where the first run left it. The two lists can then agree only
  // if the engine seeds it again when it starts on the new block.
  mcb_.random_state = 12345;
  rate_of_.clear();
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Put(kMilli), RateStep::kGo);
  EXPECT_EQ(rate_of_, first_run);
}

TEST_F(MessageRateTest, IncrementalRisesEveryIntervalAndCompletesPastTo) {
  OpenLogAndReport();
  Rate(MessageRateMode::kIncremental, "10", "30", "10", "5");
  std::map<std::int64_t, std::int32_t> rate_of_second;
  RateStep step = RateStep::kGo;
  int puts = 0;
  // The limit of 1000 puts ends the loop should the engine never complete; a correct run needs
  // 300.
  while ((step = Put(kMilli)) == RateStep::kGo && puts < 1000) {
    // Puts of the same second overwrite one entry, leaving one rate per second for the count
    // below.
    rate_of_second[sent_at_.back() / kSecond] = rate_of_.back();
    ++puts;
  }
  ASSERT_EQ(step, RateStep::kCompleted);
  EXPECT_TRUE(rate_.completed);
  std::map<std::int32_t, int> seconds_at;
  for (const auto& [second, rate] : rate_of_second) ++seconds_at[rate];
  EXPECT_EQ(seconds_at, (std::map<std::int32_t, int>{{10, 5}, {20, 5}, {30, 5}}));
  EXPECT_EQ(puts, 5 * 10 + 5 * 20 + 5 * 30);
  // All 15 seconds are counted, including the last: the call that returns kCompleted closes it
  // although it permits no put.
  EXPECT_EQ(mcb_.msg_rate_stat1, 15);
  EXPECT_EQ(mcb_.msg_rate_stat2, 0);
}

TEST_F(MessageRateTest, IncrementalWithFromEqualToToCompletesAtTheFirstIncrement) {
  OpenLogAndReport();
  Rate(MessageRateMode::kIncremental, "2", "2", "1", "3");
  int puts = 0;
  while (Put(kMilli) == RateStep::kGo && puts < 100) ++puts;
  // Rate 2 holds for the 3 seconds of the interval, giving 6 puts. The first increment makes it 3,
  // which is past To, so the run ends there.
  EXPECT_EQ(puts, 3 * 2);

  // After completion the next use starts from From at once, without waiting for a whole second.
  rate_.completed = false;
  // Both flags have to be set by hand here: completed would otherwise still mark the run as over,
  // and initialise asks for a start from From.
  rate_.initialise = true;
  const std::int64_t before = clock_.Counter();
  ASSERT_EQ(Put(), RateStep::kGo);
  EXPECT_EQ(sent_at_.back(), before);
  EXPECT_EQ(test_.current_msg_rate, 2);
}

TEST_F(MessageRateTest, ValuesAreResolvedAgainAtEveryNewSecond) {
  OpenLogAndReport();
  SetVar("Target", "2");
  Rate(MessageRateMode::kPaced, "%Target%", "%Target%");
  ASSERT_EQ(Put(), RateStep::kGo);
  ASSERT_EQ(Put(), RateStep::kGo);
  // The first two puts used up the second's target of 2, so the third opens a new second and reads
  // the changed value. A change made in the middle of a second would wait until then.
  SetVar("Target", "5");
  ASSERT_EQ(Put(), RateStep::kGo);
  EXPECT_EQ(test_.current_msg_rate, 5);
}

TEST_F(MessageRateTest, RefusedValuesFailTheEngine) {
  const struct {
    const char* name;
    MessageRateMode mode;
    const char* from;
    const char* to;
    const char* interval;
    const char* line;
    // Separates two kinds of refusal: a value that is not a number also sets the run's failure
    // flag, while a number out of range only fails the test.
    bool run_fails;
  } cases[] = {
      {"not numeric", MessageRateMode::kPaced, "ten", "10", "0",
       "E198 Test Num=004     Non-numeric value \"ten\" for \"From\".", true},
      {"rate of 0", MessageRateMode::kBurst, "0", "0", "0",
       "E+++ Test Num=004     <MessageRate From=\"0\" To=\"0\"> Rate=0 not valid: a rate is 1 message per second "
       "or more.",
       false},
      {"negative rate", MessageRateMode::kPaced, "-5", "-5", "0",
       "E+++ Test Num=004     <MessageRate From=\"-5\" To=\"-5\"> Rate=-5 not valid: a rate is 1 message per "
       "second or more.",
       false},
      {"interval of 0", MessageRateMode::kIncremental, "10", "20", "0",
       "E+++ Test Num=004     <MessageRate> Interval=\"0\" not valid: an INCREMENTAL rate rises after 1 second or "
       "more.",
       false},
  };
  OpenLogAndReport();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new block and cleared results keep one case from satisfying the next. The log is not
    // cleared, which works because each case expects a different text.
    rate_ = MessageRateBlk{};
    Rate(c.mode, c.from, c.to, "5", c.interval);
    mcb_.failure = 0;
    test_.result = 0;
    EXPECT_EQ(Put(), RateStep::kFailed);
    EXPECT_EQ(test_.result, -1);
    EXPECT_EQ(mcb_.failure != 0, c.run_fails);
    EXPECT_NE(Log().find(c.line), std::string::npos) << Log();
  }
}

}  // namespace
}  // namespace korvane
