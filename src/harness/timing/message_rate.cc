#include "harness/timing/message_rate.h"

#include <algorithm>
#include <optional>
#include <string>

#include "harness/commands/message_rate_blk.h"
#include "harness/core/clock.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/exec/random_num.h"
#include "harness/exec/step_details.h"
#include "harness/log/catalogue.h"
#include "harness/results/results_recorder.h"
#include "harness/timing/time_base.h"
#include "harness/values/resolve.h"

namespace korvane {
namespace {

// Resolves one of the four texts and converts it; false (test result -1) when it does not resolve or
// is not numeric (E198 then also ends the run).
bool ResolveNumber(MCB& mcb, TestInfoBlk& test, const std::string& text, const char* what,
                   std::int32_t& out) {
  std::optional<std::string> resolved;
  if (ResolveValue(mcb, test, resolved, text, true) != 0 || !resolved) {
    test.result = -1;
    return false;
  }
  const std::optional<std::int32_t> value = ConvertNumber<std::int32_t>(mcb, test, *resolved, what);
  if (value) out = *value;
  return value.has_value();
}

bool ResolveValues(MCB& mcb, TestInfoBlk& test, MessageRateBlk& rate) {
  if (!ResolveNumber(mcb, test, rate.from, "From", rate.from_value) ||
      !ResolveNumber(mcb, test, rate.to, "To", rate.to_value) ||
      !ResolveNumber(mcb, test, rate.incr, "Incr", rate.incr_value) ||
      !ResolveNumber(mcb, test, rate.interval, "Interval", rate.interval_value)) {
    return false;
  }
  // A rate that never rises would stay at From for ever: an INCREMENTAL run needs an Interval.
  if (rate.mode == MessageRateMode::kIncremental && rate.interval_value < 1) {
    ErrorDetail(mcb, test,
                "<MessageRate> Interval=\"" + std::to_string(rate.interval_value) +
                    "\" not valid: an INCREMENTAL rate rises after 1 second or more");
    test.result = -1;
    return false;
  }
  return true;
}

// A choice of less than one message a second cannot be paced (and would divide by zero).
bool CheckRate(MCB& mcb, TestInfoBlk& test, const MessageRateBlk& rate) {
  if (rate.rate >= 1) return true;
  ErrorDetail(mcb, test,
              "<MessageRate From=\"" + std::to_string(rate.from_value) + "\" To=\"" +
                  std::to_string(rate.to_value) + "\"> Rate=" + std::to_string(rate.rate) +
                  " not valid: a rate is 1 message per second or more");
  test.result = -1;
  return false;
}

std::int32_t RandomRate(MCB& mcb, const MessageRateBlk& rate) {
  return ScaleRandom(DrawRandom(mcb.random_state), rate.from_value, rate.to_value);
}

// The rate of a new second. False when an INCREMENTAL run is over.
bool ChooseRate(MCB& mcb, MessageRateBlk& rate, bool first, std::time_t now) {
  if (rate.mode != MessageRateMode::kIncremental) {
    rate.rate = rate.from_value == rate.to_value ? rate.from_value : RandomRate(mcb, rate);
    return true;
  }
  if (first) {
    rate.rate = rate.from_value;
    return true;
  }
  if (now < rate.next_increment) return true;
  if (rate.from_value == rate.to_value) return false;
  const std::int64_t next = static_cast<std::int64_t>(rate.rate) + rate.incr_value;
  if (next > rate.to_value) return false;
  rate.rate = static_cast<std::int32_t>(next);
  rate.next_increment = now + rate.interval_value;
  return true;
}

// Chooses the rate and announces it; false when the rate is not valid (test result -1).
bool StartRate(MCB& mcb, TestInfoBlk& test, MessageRateBlk& rate) {
  if (!CheckRate(mcb, test, rate)) return false;
  rate.remaining = rate.rate - 1;
  test.current_msg_rate = rate.rate;
  LogMsg(mcb, 132, test.number, rate.rate, rate.from_value, rate.to_value);
  return true;
}

std::int64_t RandomGap(MCB& mcb, const MessageRateBlk& rate) {
  const double r = DrawRandom(mcb.random_state) / static_cast<double>(kRandomMax);
  const double factor = rate.rate <= 10 ? 1.0 : rate.rate <= 20 ? 1.4 : 1.8;
  const auto gap = static_cast<std::int64_t>(r * static_cast<double>(rate.spacing) * factor);
  return std::max<std::int64_t>({gap, mcb.half_milli_ticks, 1});
}

void SetUpSecond(MCB& mcb, MessageRateBlk& rate) {
  rate.next_due = mcb.clock->Counter();
  rate.spacing = CounterFrequency(mcb) / rate.rate;
  switch (rate.mode) {
    case MessageRateMode::kBurst:
      rate.spacing = 0;
      break;
    case MessageRateMode::kRandom:
      rate.random_spacing = RandomGap(mcb, rate);
      rate.next_due += rate.random_spacing;
      break;
    default:
      rate.next_due += rate.spacing;
      break;
  }
}

// Waits until the counter reaches `due`: one sleep that stops 5 ms short, then sleeps of at most a
// millisecond until 100 us are left, then the rest on the processor (a thread woken from a sleep on a
// busy machine may run only some time later).
void WaitUntil(MCB& mcb, std::int64_t due) {
  Clock& clock = FlushBeforeSleep(mcb);
  const std::int64_t frequency = std::max<std::int64_t>(CounterFrequency(mcb), 1000);
  const std::int64_t per_milli = frequency / 1000;
  const std::int64_t spin = frequency / 10000;
  const std::int64_t millis_to_go = (due - clock.Counter()) / per_milli;
  if (millis_to_go > 5) clock.SleepMillis(millis_to_go - 5);
  for (std::int64_t left = due - clock.Counter(); left > spin; left = due - clock.Counter()) {
    clock.SleepNanos(std::min(left - spin, per_milli) * kCounterFrequency / frequency);
  }
  clock.SpinUntil(due);
}

// Waits for the next due time, or when it has passed moves it on by whole gaps until it lies ahead.
// True when it waited.
bool WaitForDue(MCB& mcb, MessageRateBlk& rate, std::int64_t now, std::int64_t gap) {
  if (now < rate.next_due) {
    WaitUntil(mcb, rate.next_due);
    return true;
  }
  if (gap > 0) rate.next_due += ((now - rate.next_due) / gap + 1) * gap;
  return false;
}

// Waits for this message's turn within the current second.
void PaceWithinSecond(MCB& mcb, MessageRateBlk& rate, std::int64_t now) {
  switch (rate.mode) {
    case MessageRateMode::kBurst:
      break;
    case MessageRateMode::kRandom:
      WaitForDue(mcb, rate, now, rate.random_spacing);
      rate.random_spacing = RandomGap(mcb, rate);
      rate.next_due += rate.random_spacing;
      break;
    default:
      if (WaitForDue(mcb, rate, now, rate.spacing)) rate.next_due += rate.spacing;
      break;
  }
}

RateStep FirstCall(MCB& mcb, TestInfoBlk& test, MessageRateBlk& rate) {
  if (rate.align) {
    Clock& sleeper = FlushBeforeSleep(mcb);
    SleepUntilSecondAfter(sleeper, sleeper.Now());
    rate.align = false;
  }
  Clock& clock = *mcb.clock;
  if (!ResolveValues(mcb, test, rate)) return RateStep::kFailed;
  const std::time_t now = clock.Now();
  rate.current_second = now;
  rate.next_increment = now + rate.interval_value;
  if (rate.from_value != rate.to_value && rate.mode != MessageRateMode::kIncremental) {
    SeedRandom(mcb.random_state, rate.from_value);
    DrawRandom(mcb.random_state);
  }
  ChooseRate(mcb, rate, true, now);
  if (!StartRate(mcb, test, rate)) return RateStep::kFailed;
  SetUpSecond(mcb, rate);
  rate.initialise = false;
  return RateStep::kGo;
}

}  // namespace

RateStep PaceMessageRate(MCB& mcb, TestInfoBlk& test, MessageRateBlk& rate) {
  if (rate.initialise) return FirstCall(mcb, test, rate);
  Clock& clock = *mcb.clock;
  std::time_t now = clock.Now();
  if (now == rate.current_second) {
    if (rate.remaining >= 1) {
      PaceWithinSecond(mcb, rate, clock.Counter());
      --rate.remaining;
      return RateStep::kGo;
    }
    // This second's target is reached: wait for the next one.
    const SecondWait wait = SleepUntilSecondAfter(FlushBeforeSleep(mcb), rate.current_second);
    LogMsg(mcb, 130, wait.sleeps);
    now = wait.second;
  }

  rate.current_second = now;
  LogMsg(mcb, 129, rate.rate, rate.rate - rate.remaining);
  RecordRateSecond(mcb, rate.rate, rate.rate - rate.remaining);
  std::int32_t& seconds = rate.remaining < 1 ? mcb.msg_rate_stat1 : mcb.msg_rate_stat2;
  if (seconds < INT32_MAX) ++seconds;
  if (!ResolveValues(mcb, test, rate)) return RateStep::kFailed;
  if (!ChooseRate(mcb, rate, false, now)) {
    rate.completed = true;
    return RateStep::kCompleted;
  }
  if (!StartRate(mcb, test, rate)) return RateStep::kFailed;
  SetUpSecond(mcb, rate);
  return RateStep::kGo;
}

}  // namespace korvane
