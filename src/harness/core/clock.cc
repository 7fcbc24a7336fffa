// The system clock and the fake clock for tests.
#include "harness/core/clock.h"

#include <sys/prctl.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "harness/core/interrupt.h"

namespace korvane {
namespace {

class RealClock : public Clock {
 public:
  // Paced puts wait fractions of a millisecond; the default timer slack (50 us) would make each such
  // wait end late by about that much, so the process asks for the finest slack.
  RealClock() { prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }
  std::int64_t Counter() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * kCounterFrequency + ts.tv_nsec;
  }
  // time() reads a coarse clock that may see a new second some milliseconds late; a second's start
  // decides when paced messages leave, so the fine clock is read.
  std::time_t Now() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec;
  }
  std::tm LocalTime(std::time_t when) override {
    std::tm out{};
    localtime_r(&when, &out);
    return out;
  }
  void SleepMillis(std::int64_t millis) override {
    if (millis <= 0) return;
    SleepNanos(millis > INT64_MAX / 1'000'000 ? INT64_MAX : millis * 1'000'000);
  }
  void SleepNanos(std::int64_t nanos) override {
    if (nanos <= 0) return;
    timespec want{static_cast<std::time_t>(nanos / kCounterFrequency),
                  static_cast<long>(nanos % kCounterFrequency)};
    timespec left{};
    // A signal that asks the run to end cuts the sleep short; any other one resumes it.
    while (nanosleep(&want, &left) == -1 && errno == EINTR && PendingInterrupt() == 0) want = left;
  }
  void SpinUntil(std::int64_t due) override {
    while (Counter() < due) {
    }
  }
};

}  // namespace

Clock& SystemClock() {
  static RealClock clock;
  return clock;
}

SecondWait SleepUntilSecondAfter(Clock& clock, std::time_t second) {
  SecondWait wait;
  for (wait.second = clock.Now(); wait.second == second; wait.second = clock.Now()) {
    clock.SleepMillis(1);
    if (wait.sleeps < INT32_MAX) ++wait.sleeps;
  }
  return wait;
}

std::string FormatLocalTime(Clock& clock, std::time_t when, const char* format) {
  std::tm local = clock.LocalTime(when);
  char text[64];
  std::size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

std::tm FakeClock::LocalTime(std::time_t when) {
  std::tm out{};
  gmtime_r(&when, &out);
  return out;
}

void FakeClock::AdvanceNanos(std::int64_t nanos) {
  if (nanos <= 0) return;
  counter_ += nanos;
  sub_second_ += nanos;
  now_ += static_cast<std::time_t>(sub_second_ / kCounterFrequency);
  sub_second_ %= kCounterFrequency;
}

void FakeClock::SleepMillis(std::int64_t millis) {
  if (millis <= 0) return;
  slept_millis_ += millis;
  AdvanceNanos(millis * 1'000'000);
}

void FakeClock::SleepNanos(std::int64_t nanos) {
  if (nanos <= 0) return;
  slept_millis_ += (nanos + 999'999) / 1'000'000;
  AdvanceNanos(nanos);
}

}  // namespace korvane
