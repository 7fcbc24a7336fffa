// WaitOnTime: a pause of `Interval` seconds or until the local time of day `Time` (both polled, so
// other tests run meanwhile), or a sleep of `IntervalMillis` milliseconds that holds the thread.
// Every reading of the time and the sleep go through the MCB's clock.
#include <strings.h>

#include <string>

#include "harness/commands/wait_commands.h"
#include "harness/console/console_commands.h"
#include "harness/core/clock.h"
#include "harness/core/interrupt.h"
#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/data/text_values.h"
#include "harness/exec/step_details.h"
#include "harness/log/message_writers.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

constexpr std::string_view kStep = "ExecuteWaitOnTimeCmd";

std::int32_t NextLogInterval(const MCB& mcb) { return mcb.control ? mcb.control->next_log_msg_interval : 5; }

std::string IntervalSuffix(const WaitTimeBlk& c, std::time_t waited) {
  return " Interval=" + std::to_string(c.seconds) + ":" + std::to_string(waited);
}

// Resolves and converts the text of a seconds or milliseconds wait. False after failing the command.
bool ResolveCount(MCB& mcb, TestInfoBlk& test, WaitTimeBlk& c, const SettingText& text,
                  std::string_view what, std::string_view invalid, std::int32_t& count) {
  if (!ResolveText(mcb, test, text, c.resolved)) {
    FailCommand(mcb, test, c, kRcUnresolved);
    return false;
  }
  const std::optional<std::int32_t> value = ConvertNumber<std::int32_t>(mcb, test, c.resolved, what);
  if (!value) {
    WriteInitialise(mcb, test, c.Name(), std::string(invalid) + c.resolved);
    FailCommand(mcb, test, c, kRcNotNumeric);
    return false;
  }
  count = *value;
  return true;
}

std::int32_t Initialise(MCB& mcb, TestInfoBlk& test, WaitTimeBlk& c) {
  mcb.no_progress = false;
  c.start_time = mcb.clock->Now();
  c.next_report = c.start_time;
  switch (c.kind) {
    case WaitKind::kIntervalMillis:
      if (!ResolveCount(mcb, test, c, c.interval_millis, "IntervalMillis", " Invalid IntervalMillis=", c.millis)) {
        return -1;
      }
      WriteInitialise(mcb, test, c.Name(), " IntervalMillis=" + std::to_string(c.millis));
      break;
    case WaitKind::kTime:
      if (!ResolveText(mcb, test, c.time, c.resolved)) return FailCommand(mcb, test, c, kRcUnresolved);
      WriteInitialise(mcb, test, c.Name(), " Time=" + c.resolved);
      break;
    default:  // Interval, which PrepareTests also gives a WaitOnTime that names none
      if (!ResolveCount(mcb, test, c, c.interval, "Interval", " Invalid interval=", c.seconds)) return -1;
      c.end_time = c.start_time + c.seconds;
      WriteInitialise(mcb, test, c.Name(), IntervalSuffix(c, 0));
      break;
  }
  SetTestCCRC(test, 0, 0);
  c.state = CMD_RUN;
  return 0;
}

// True when the next waiting line is due; it then becomes due NextLogMsgInterval seconds from now.
bool ReportDue(const MCB& mcb, WaitTimeBlk& c, std::time_t now) {
  if (c.next_report > now) return false;
  c.next_report = now + NextLogInterval(mcb);
  return true;
}

std::int32_t Run(MCB& mcb, TestInfoBlk& test, WaitTimeBlk& c) {
  const std::time_t now = mcb.clock->Now();
  switch (c.kind) {
    case WaitKind::kIntervalMillis:
      WriteRun(mcb, test, c.Name(), " IntervalMillis=" + std::to_string(c.millis));
      FlushBeforeSleep(mcb).SleepMillis(c.millis);
      if (PendingInterrupt() != 0) return 0;  // cut short: the run ends before the wait completes
      return CompleteCommand(mcb, test, c, 0, 0);
    case WaitKind::kTime: {
      // "HHMMSS " against the target over at most 8 characters, ignoring case: a target that still
      // compares greater is a time of day not reached yet. A time already past completes at once.
      const std::string current = FormatLocalTime(*mcb.clock, now, "%H%M%S ");
      const std::string suffix = " Time=" + c.resolved + "-" + current;
      if (strncasecmp(c.resolved.c_str(), current.c_str(), 8) > 0) {
        if (ReportDue(mcb, c, now)) WriteRun(mcb, test, c.Name(), suffix);
        return 0;
      }
      WriteRun(mcb, test, c.Name(), suffix);
      return CompleteCommand(mcb, test, c, 0, 0);
    }
    default:
      if (c.end_time <= now) {
        WriteRun(mcb, test, c.Name(), IntervalSuffix(c, now - c.start_time));
        return CompleteCommand(mcb, test, c, 0, 0);
      }
      if (ReportDue(mcb, c, now)) WriteRun(mcb, test, c.Name(), IntervalSuffix(c, now - c.start_time));
      return 0;
  }
}

}  // namespace

std::int32_t ExecuteWaitOnTimeCmd(MCB& mcb, TestInfoBlk& test, CommandBlk& command) {
  return DispatchStep<WaitTimeBlk>(mcb, test, command, kStep, Initialise, Run);
}

}  // namespace korvane
