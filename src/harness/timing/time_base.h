// Reading spans of the performance counter as seconds.
//
// Counter values reach this code from the clock and from interval stamps in received messages, which
// may hold anything; a span is therefore computed without overflowing whatever the two values are.
#pragma once

#include <cstdint>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Ticks per second of the run's counter: the frequency read at start-up, else the clock's own.
std::int64_t CounterFrequency(const MCB& mcb);

/// (later - earlier) / frequency in seconds; 0 for a frequency that is not positive.
double TickSpan(std::int64_t later, std::int64_t earlier, std::int64_t frequency);

}  // namespace korvane
