// The progress of a running script on the terminal's status line (log/status_line.h): the time since
// the execution phase started, the tests done, active and failed, the messages put and got, and the
// rate of messages (put and got) since the line was last drawn. The scheduler asks for a refresh
// after every step; the line is drawn at most once a second, and not at all without a status line.
#pragma once

#include <cstdint>
#include <string>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// What one drawing of the line shows.
struct ProgressFigures {
  std::int64_t elapsed_seconds = 0;
  std::int64_t tests_done = 0;
  std::int64_t tests_active = 0;
  std::int64_t tests_failed = 0;
  std::int64_t messages_put = 0;
  std::int64_t messages_got = 0;
  std::int64_t messages_per_second = 0;
};

/// "0:01:05  tests: 12 done, 3 active, 1 failed  msgs: 1200 put, 1180 got, 240/s" (77 characters,
/// so that a run of that size fits a terminal of 80 columns).
std::string FormatProgress(const ProgressFigures& figures);

class RunProgress {
 public:
  /// Starts counting at the execution phase's start (the MCB's run start counter).
  explicit RunProgress(const MCB& mcb);
  /// Erases the line.
  ~RunProgress();
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  /// Draws the line when a second or more has passed since it was last drawn (or since the start).
  void Refresh();

 private:
  const MCB& mcb_;
  std::int64_t last_drawn_ = 0;    // counter ticks
  std::int64_t last_messages_ = 0; // put and got at the last drawing
};

}  // namespace korvane
