// The progress line of a run. Tests: run_progress_test.cc, tests/progress (under a terminal).
#include "harness/run/run_progress.h"

#include <cstdio>

#include "harness/core/mcb.h"
#include "harness/log/status_line.h"

namespace korvane {

// Shows a run's progress on the terminal's status line. Refresh reads the clock and the MCB's
// counters, fills a ProgressFigures, has it formatted here and hands the text to the status line,
// which the destructor clears. The clock reading and message total of the last drawing are kept as
// the base for the next rate.
std::string FormatProgress(const ProgressFigures& f) {
  char text[256];
  std::snprintf(text, sizeof text,
                "%lld:%02lld:%02lld  tests: %lld done, %lld active, %lld failed  msgs: %lld put, %lld got, %lld/s",
                static_cast<long long>(f.elapsed_seconds / 3600), static_cast<long long>(f.elapsed_seconds / 60 % 60),
                static_cast<long long>(f.elapsed_seconds % 60), static_cast<long long>(f.tests_done),
                static_cast<long long>(f.tests_active), static_cast<long long>(f.tests_failed),
                static_cast<long long>(f.messages_put), static_cast<long long>(f.messages_got),
                static_cast<long long>(f.messages_per_second));
  return text;
}

RunProgress::RunProgress(const MCB& mcb) : mcb_(mcb), last_drawn_(mcb.run_start_counter) {}

RunProgress::~RunProgress() { ClearStatusLine(); }

void RunProgress::Refresh() {
  if (!StatusLineEnabled()) return;
  const std::int64_t frequency = mcb_.clock->Frequency();
  const std::int64_t now = mcb_.clock->Counter();
  const std::int64_t since = now - last_drawn_;
  // Past this point `since` is at least one second of ticks and above 0, so the divisions below
  // cannot divide by zero.
  if (frequency <= 0 || since < frequency) return;

  ProgressFigures f;
  f.elapsed_seconds = (now - mcb_.run_start_counter) / frequency;
  f.tests_failed = mcb_.tests_failed;
  f.tests_done = static_cast<std::int64_t>(mcb_.tests_successful) + mcb_.tests_failed;
  f.tests_active = static_cast<std::int64_t>(mcb_.active_tests.size());
  f.messages_put = mcb_.commands[CountedCommand::kPutMsg].successful;
  f.messages_got = mcb_.commands[CountedCommand::kGetMsg].successful;
  // Doubling before the division and halving after it rounds in whole numbers: 150 messages in 4
  // seconds give (75 + 1) / 2 = 38.
  const std::int64_t messages = f.messages_put + f.messages_got;
  // Rounded to the nearest whole message a second.
  f.messages_per_second = ((messages - last_messages_) * frequency * 2 / since + 1) / 2;
  ShowStatusLine(FormatProgress(f));
  // Both move only when a line is drawn, so a skipped refresh adds its time and messages to the
  // next rate.
  last_drawn_ = now;
  last_messages_ = messages;
}

}  // namespace korvane
