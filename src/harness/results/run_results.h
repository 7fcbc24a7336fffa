// What a run did, kept for the JUnit XML and HTML result files: per test its outcome, time, commands,
// log lines and messages; the Compare mismatches; the messages put and got; the seconds of the message
// rates; the interval statistics with percentiles and chart data; the latency limits checked.
//
// The MCB holds one RunResults only when a result file is asked for (TestJUnit, TestHtml or the
// KORVANE_JUNIT and KORVANE_HTML environment variables), so a run without them records nothing. Every
// list is bounded, so that a run of millions of messages keeps a page of a few megabytes: what goes
// beyond a bound is counted, and the files say how much was left out.
//
// Threading: one thread, like the rest of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

/// Bounds of what is kept (the files say when one was reached).
inline constexpr std::size_t kKeptLogLinesPerTest = 2000;
inline constexpr std::size_t kKeptErrorLinesPerTest = 200;
inline constexpr std::size_t kKeptMessages = 1000;
inline constexpr std::size_t kKeptMismatches = 200;
inline constexpr std::size_t kKeptRateSeconds = 100000;
inline constexpr std::size_t kKeptRunLines = 200;

/// One command of a test, over all its executions (a command inside a loop runs many times).
struct StepResult {
  std::size_t position = 0;
  std::string name;
  std::int64_t runs = 0;
  std::int64_t failed = 0;
  double total_seconds = 0.0;
  double max_seconds = 0.0;
  std::int32_t last_cc = 0;
  std::int32_t last_rc = 0;
};

enum class TestOutcome { kNotStarted, kRunning, kPassed, kFailed };

struct TestResult {
  std::int32_t number = 0;
  std::string name;
  TestOutcome outcome = TestOutcome::kNotStarted;
  std::int64_t start_counter = 0;  ///< counter at the first visit
  std::int64_t end_counter = 0;    ///< counter when it was reported
  std::map<std::size_t, StepResult> steps;  ///< by command position
  std::string first_failed_command;         ///< name of the first command that failed
  std::vector<std::string> log_lines;       ///< the test's log lines, timestamped, without line breaks
  std::int64_t log_lines_dropped = 0;
  std::vector<std::string> error_lines;     ///< its E lines
  std::int64_t error_lines_dropped = 0;
  std::int64_t messages_put = 0;
  std::int64_t messages_got = 0;
};

/// A message put or got, as shown in the page.
struct MessageResult {
  std::int32_t test_number = 0;
  bool put = true;
  double at_seconds = 0.0;  ///< since the execution phase started
  std::string queue;
  std::string qmgr;
  std::vector<std::pair<std::string, std::string>> mqmd_fields;   ///< fields that differ from the default
  std::vector<std::pair<std::string, std::string>> rfh2_folders;  ///< name, data
  std::string data;              ///< at most the shown bytes
  std::int64_t data_length = 0;  ///< the whole body
};

/// A failed Compare: its detail lines and, for a byte comparison, the place and both sides.
struct MismatchResult {
  std::int32_t test_number = 0;
  std::vector<std::string> lines;
  std::optional<std::size_t> offset;
  std::size_t window_start = 0;  ///< offset of the first byte of the windows
  std::string data_window;
  std::string expected_window;
  std::string mask_window;
};

/// One second of a message rate: the target and the messages sent.
struct RateSecond {
  double at_seconds = 0.0;
  std::int32_t target = 0;
  std::int32_t actual = 0;
};

/// A latency bucket of the histogram: durations in [from_ms, to_ms).
struct HistogramBin {
  double from_ms = 0.0;
  double to_ms = 0.0;
  std::int64_t count = 0;
};

/// Latency over the run: the records that started in one slot of time.
struct LatencySlot {
  double from_seconds = 0.0;
  double to_seconds = 0.0;
  std::int64_t count = 0;
  double mean_ms = 0.0;
  double max_ms = 0.0;
};

/// The statistics of one interval as the result files show them (milliseconds).
struct IntervalResult {
  std::string name;
  std::int64_t records = 0;
  std::int64_t valid = 0;
  std::int64_t start_only = 0;
  std::int64_t end_only = 0;
  std::int64_t end_before_start = 0;
  double mean_ms = 0.0;
  double min_ms = 0.0;
  double std_dev_ms = 0.0;
  /// p50, p90, p95, p99, p99.9 and max, in that order (when valid > 0).
  std::vector<std::pair<std::string, double>> percentiles_ms;
  std::vector<HistogramBin> histogram;
  bool log_bins = false;
  std::vector<LatencySlot> over_run;
};

/// One IntervalLimit and what the run measured.
struct LimitResult {
  std::string interval;
  std::string statistic;  ///< "p99", "p99.9", "mean", "max"
  double max_ms = 0.0;
  std::optional<double> measured_ms;  ///< none when the interval had no valid records
  bool breached = false;
  std::string line;  ///< the E line of a breach, without its line break
};

struct RunResults {
  std::string script_name;
  std::time_t started = 0;  ///< calendar time when the results began to be kept
  std::time_t finished = 0;
  std::int64_t counter_frequency = 1;
  std::int64_t start_counter = 0;  ///< counter when the results began to be kept

  std::int32_t shown_data_bytes = 256;  ///< TestHtml DataLimit

  std::map<std::int32_t, TestResult> tests;  ///< by test number
  std::int32_t current_test = 0;             ///< the test being stepped, 0 when none

  /// Log lines written outside any test's step (start-up and end), kept for a failed start-up.
  std::vector<std::string> run_lines;
  std::int64_t run_lines_dropped = 0;
  std::optional<std::string> startup_failure;  ///< the phase that failed
  std::int32_t startup_exit_code = 0;
  bool interrupted = false;
  std::string interrupt_text;  ///< "Run interrupted by signal N." when interrupted

  std::vector<MessageResult> messages;
  std::int64_t messages_dropped = 0;
  std::vector<MismatchResult> mismatches;
  std::int64_t mismatches_dropped = 0;
  std::vector<RateSecond> rate_seconds;
  std::int64_t rate_seconds_dropped = 0;
  bool rates_used = false;
  std::int32_t rate_achieved = 0;
  std::int32_t rate_missed = 0;

  bool intervals_reported = false;
  std::vector<IntervalResult> intervals;
  std::vector<LimitResult> limits;

  // The run's totals, copied when the files are written.
  bool tests_ran = false;
  std::int32_t tests_total = 0;
  std::int32_t tests_successful = 0;
  std::int32_t tests_failed = 0;
  std::int32_t tests_incomplete = 0;
  std::int64_t failed_commands = 0;
  std::int32_t exit_code = 0;
};

}  // namespace korvane
