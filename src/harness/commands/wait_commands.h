// Command blocks of WaitOnTime, System, IntervalStart and IntervalEnd.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "harness/commands/command_fields.h"
#include "harness/core/blocks_fwd.h"
#include "harness/core/command_blk.h"

namespace korvane {

/// Which of the three WaitOnTime settings was given.
enum class WaitKind : std::int32_t { kNone = 0, kInterval = 1, kIntervalMillis = 2, kTime = 3 };

/// WaitOnTime (11): waits a number of seconds or milliseconds, or until a time of day.
struct WaitTimeBlk : CommandBlk {
  WaitTimeBlk() : CommandBlk(CommandType::kWaitOnTime) {}
  WaitKind kind = WaitKind::kNone;  ///< kNone: PrepareTests applies the default
  OptText interval;         ///< seconds
  OptText interval_millis;  ///< milliseconds
  OptText time;             ///< time of day

  // Run-time state (ExecuteWaitOnTimeCmd).
  std::string resolved;         ///< the text of the kind given, resolved
  std::int32_t seconds = 0;     ///< Interval
  std::int32_t millis = 0;      ///< IntervalMillis
  std::time_t start_time = 0;   ///< calendar seconds
  std::time_t end_time = 0;
  std::time_t next_report = 0;
};

/// System (15): runs a command through the command interpreter.
struct SystemBlk : CommandBlk {
  SystemBlk() : CommandBlk(CommandType::kSystem) {}
  OptText command;
  bool ignore_rc = false;

  // Run-time state (ExecuteSystemCmd).
  std::string resolved_command;
};

/// IntervalStart (20): marks the start of a named interval (built at its start tag).
struct IntervalStartBlk : CommandBlk {
  IntervalStartBlk() : CommandBlk(CommandType::kIntervalStart) {}
  IntervalInfoBlk* interval = nullptr;  ///< owned by the MCB's interval list
};

/// IntervalEnd (21): marks the end of a named interval (built at its start tag).
struct IntervalEndBlk : CommandBlk {
  IntervalEndBlk() : CommandBlk(CommandType::kIntervalEnd) {}
  IntervalInfoBlk* interval = nullptr;
};

}  // namespace korvane
