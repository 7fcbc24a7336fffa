// The time base: a monotonic nanosecond counter, the calendar clock and sleeping.
//
// Everything that reads the time or sleeps goes through a Clock, so tests can put a FakeClock
// into the MCB. The counter's frequency is 1,000,000,000 ticks per second.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace korvane {

inline constexpr std::int64_t kCounterFrequency = 1'000'000'000;

class Clock {
 public:
  virtual ~Clock() = default;
  /// Monotonic high-resolution counter in ticks.
  virtual std::int64_t Counter() = 0;
  /// Ticks per second of Counter().
  virtual std::int64_t Frequency() { return kCounterFrequency; }
  /// Calendar time in seconds.
  virtual std::time_t Now() = 0;
  /// Local broken-down time of a calendar time.
  virtual std::tm LocalTime(std::time_t when) = 0;
  /// Sleeps (or pretends to) for this many milliseconds; 0 or less returns at once.
  virtual void SleepMillis(std::int64_t millis) = 0;
  /// Sleeps for this many counter ticks (nanoseconds); 0 or less returns at once. Waits shorter than
  /// a millisecond use it, so that a paced put leaves on time rather than up to a millisecond late.
  virtual void SleepNanos(std::int64_t nanos) = 0;
  /// Returns when Counter() has reached `due`, without giving up the processor: for the last tens
  /// of microseconds of a wait, where waking from a sleep would come late.
  virtual void SpinUntil(std::int64_t due) = 0;
};

/// The real clock: CLOCK_MONOTONIC, the seconds of CLOCK_REALTIME, localtime_r(), nanosleep().
Clock& SystemClock();

/// What a wait for a new calendar second saw: the new second and how many 1 ms sleeps it took.
struct SecondWait {
  std::time_t second = 0;
  std::int32_t sleeps = 0;
};

/// Sleeps 1 ms at a time until the calendar second is no longer `second` (a sleep rather than a bare
/// re-read keeps the wait from spinning the processor for up to a second).
SecondWait SleepUntilSecondAfter(Clock& clock, std::time_t second);

/// strftime of a local time with "%H:%M:%S" (or another format).
std::string FormatLocalTime(Clock& clock, std::time_t when, const char* format = "%H:%M:%S");

/// A clock for tests: the counter and the calendar time move only when told; SleepMillis advances
/// both and records the total slept (SleepNanos rounds its part up to whole milliseconds there). LocalTime is
/// UTC so results do not depend on the machine.
class FakeClock : public Clock {
 public:
  std::int64_t Counter() override { return counter_; }
  std::time_t Now() override { return now_; }
  std::tm LocalTime(std::time_t when) override;
  void SleepMillis(std::int64_t millis) override;
  void SleepNanos(std::int64_t nanos) override;
  void SpinUntil(std::int64_t due) override { AdvanceNanos(due - counter_); }

  void AdvanceNanos(std::int64_t nanos);
  void SetNow(std::time_t now) { now_ = now; }
  std::int64_t slept_millis() const { return slept_millis_; }

 private:
  std::int64_t counter_ = 0;
  std::int64_t sub_second_ = 0;
  std::time_t now_ = 0;
  std::int64_t slept_millis_ = 0;
};

}  // namespace korvane
