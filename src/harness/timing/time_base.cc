#include "harness/timing/time_base.h"

#include "harness/core/mcb.h"

namespace korvane {

std::int64_t CounterFrequency(const MCB& mcb) {
  return mcb.counter_frequency > 0 ? mcb.counter_frequency : mcb.clock->Frequency();
}

double TickSpan(std::int64_t later, std::int64_t earlier, std::int64_t frequency) {
  if (frequency <= 0) return 0.0;
  std::int64_t ticks = 0;
  if (__builtin_sub_overflow(later, earlier, &ticks)) {
    // Only stamps from elsewhere get this far apart; the span is then approximate.
    return (static_cast<double>(later) - static_cast<double>(earlier)) / static_cast<double>(frequency);
  }
  return static_cast<double>(ticks) / static_cast<double>(frequency);
}

}  // namespace korvane
