// The hooks that fill the run's results (see results_recorder.h). Tested by results_recorder_test.cc.
#include "harness/results/results_recorder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "harness/core/command_blk.h"
#include "harness/core/mcb.h"
#include "harness/core/mq_info_blks.h"
#include "harness/core/test_info_blk.h"
#include "harness/mqmd/mqmd_store.h"
#include "harness/results/result_paths.h"
#include "harness/results/run_results.h"

namespace korvane {
namespace {

// Collects what a run does into the RunResults owned by the MCB. StartResultsIfAsked creates that
// object, and until then the recording hooks find a null pointer and return. ResultsTestScope sets
// the current test, which decides whether RecordLogText files a line under a test or under the
// run. The other hooks are handed their test and find or create its entry by number. Long lists
// stop growing at their bounds and count what they drop.
double SecondsSinceStart(const RunResults& results, std::int64_t counter) {
  if (results.counter_frequency <= 0) return 0.0;
  return static_cast<double>(counter - results.start_counter) / static_cast<double>(results.counter_frequency);
}

// Any hook may be the first to mention a test, so the entry is created on demand; the first name
// that is not empty stays.
TestResult& TestEntry(RunResults& results, const TestInfoBlk& test) {
  TestResult& entry = results.tests[test.number];
  entry.number = test.number;
  if (entry.name.empty()) entry.name = test.name;
  return entry;
}

// Keeps the earliest values: once `bound` is reached, new ones are only counted. `value` is a copy
// of its own, so a caller can pass a line it still needs or move one it does not.
template <class T>
void KeepBounded(std::vector<T>& list, std::int64_t& dropped, std::size_t bound, T value) {
  if (list.size() < bound) {
    list.push_back(std::move(value));
  } else {
    ++dropped;
  }
}

std::string ShownBytes(const RunResults& results, std::span<const unsigned char> data) {
  const std::size_t n = std::min<std::size_t>(data.size(), static_cast<std::size_t>(results.shown_data_bytes));
  return std::string(reinterpret_cast<const char*>(data.data()), n);
}

// The window of both sides around a byte difference: a few bytes before it, more after.
constexpr std::size_t kWindowBefore = 16;
constexpr std::size_t kWindowAfter = 48;

std::string Window(std::string_view bytes, std::size_t from, std::size_t length) {
  // substr throws when the start lies beyond the end, which can happen when one side or the mask
  // is shorter than the other.
  if (from >= bytes.size()) return {};
  return std::string(bytes.substr(from, length));
}

}  // namespace

RunResults* Results(MCB& mcb) { return mcb.results.get(); }

void StartResultsIfAsked(MCB& mcb) {
  // The start time and counter are taken only once, on the call that creates the results; later
  // calls must not move them, as all "seconds since start" figures count from there.
  if (!mcb.results) {
    if (!ResultFilesAsked(mcb)) return;
    mcb.results = MakeOwned<RunResults>();
    RunResults& results = *mcb.results;
    Clock& clock = *mcb.clock;
    results.started = clock.Now();
    results.start_counter = clock.Counter();
    // A stand-by value until the MCB knows its frequency; a later call replaces it below.
    results.counter_frequency = mcb.counter_frequency > 0 ? mcb.counter_frequency : 1'000'000'000;
  }
  RunResults& results = *mcb.results;
  if (!mcb.script_name.empty()) results.script_name = mcb.script_name;
  if (mcb.counter_frequency > 0) results.counter_frequency = mcb.counter_frequency;
  if (mcb.control) results.shown_data_bytes = mcb.control->html_data_limit;
}

ResultsTestScope::ResultsTestScope(MCB& mcb, const TestInfoBlk& test) : results_(Results(mcb)), previous_(0) {
  if (results_ == nullptr) return;
  // Remembered so that a scope opened inside another hands log lines back to the outer test when
  // it ends.
  previous_ = results_->current_test;
  results_->current_test = test.number;
  TestResult& entry = TestEntry(*results_, test);
  // A test may be stepped many times; only the first visit sets the start, so its duration spans
  // all visits.
  if (entry.outcome == TestOutcome::kNotStarted) {
    entry.outcome = TestOutcome::kRunning;
    entry.start_counter = mcb.clock->Counter();
  }
}

ResultsTestScope::~ResultsTestScope() {
  if (results_ != nullptr) results_->current_test = previous_;
}

void RecordLogText(MCB& mcb, std::string_view time_text, std::string_view text) {
  RunResults* results = Results(mcb);
  if (results == nullptr) return;
  TestResult* test = nullptr;
  if (results->current_test != 0) {
    // Looked up without indexing, so that a log line cannot create an empty test entry; an unknown
    // number sends the line to the run.
    auto it = results->tests.find(results->current_test);
    if (it != results->tests.end()) test = &it->second;
  }
  // Only one trailing line break goes; a text of several lines stays one entry and counts once
  // against the bound.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  // The first character of the message gives its severity, as in "E051" or "E+++".
  const bool error = !text.empty() && text.front() == 'E';
  std::string line(time_text);
  line += ' ';
  line += text;
  if (test == nullptr) {
    KeepBounded(results->run_lines, results->run_lines_dropped, kKeptRunLines, std::move(line));
    return;
  }
  // The error list must get its copy first, because the next line moves `line` away. An error line
  // therefore appears in both lists, each with its own bound.
  if (error) KeepBounded(test->error_lines, test->error_lines_dropped, kKeptErrorLinesPerTest, line);
  KeepBounded(test->log_lines, test->log_lines_dropped, kKeptLogLinesPerTest, std::move(line));
}

void RecordStep(MCB& mcb, const TestInfoBlk& test, const CommandBlk& command, double seconds) {
  RunResults* results = Results(mcb);
  if (results == nullptr) return;
  // A command still waiting is left out entirely: neither a run nor its seconds are added.
  if (command.state != CMD_DONE && command.state != CMD_BREAK && command.state != CMD_CONTINUE) return;
  TestResult& entry = TestEntry(*results, test);
  // Keyed by position, so repeated executions in a loop add up in one entry while the same command
  // elsewhere in the test has its own.
  StepResult& step = entry.steps[command.position];
  step.position = command.position;
  if (step.name.empty()) step.name = std::string(command.Name());
  ++step.runs;
  // A break or continue is not counted as failed, even when the test's result is not 0.
  const bool failed = command.state == CMD_DONE && test.result != 0;
  if (failed) {
    ++step.failed;
    if (entry.first_failed_command.empty()) entry.first_failed_command = step.name;
  }
  step.total_seconds += seconds;
  step.max_seconds = std::max(step.max_seconds, seconds);
  step.last_cc = test.last_cc;
  step.last_rc = test.last_rc;
}

void RecordTestEnd(MCB& mcb, const TestInfoBlk& test) {
  RunResults* results = Results(mcb);
  if (results == nullptr) return;
  TestResult& entry = TestEntry(*results, test);
  entry.outcome = test.result != 0 ? TestOutcome::kFailed : TestOutcome::kPassed;
  entry.end_counter = mcb.clock->Counter();
  // A test that ends without having been stepped gets a duration of 0 instead of one measured from
  // counter 0.
  if (entry.start_counter == 0) entry.start_counter = entry.end_counter;
}

std::vector<std::pair<std::string, std::string>> ChangedMqmdFields(const MQMD& md) {
  MQMD plain = {MQMD_DEFAULT};
  // With equal versions, the version itself is not listed as a change.
  plain.Version = md.Version;
  const MQMDInfoBlk given = MqmdInfoFromMqmd(md);
  const MQMDInfoBlk standard = MqmdInfoFromMqmd(plain);
  std::vector<std::pair<std::string, std::string>> changed;
  for (std::size_t i = 0; i < kMqmdFieldCount; ++i) {
    if (given.fields[i] == standard.fields[i]) continue;
    // A field with no text on the given side but some in the default is listed with an empty
    // value.
    changed.emplace_back(std::string(kMqmdFieldNames[i]), given.fields[i].value_or(""));
  }
  return changed;
}

void RecordMessage(MCB& mcb, const TestInfoBlk& test, bool put, std::string_view queue, std::string_view qmgr,
                   const MQMD& md, const RFH2InfoBlk* rfh2, std::span<const unsigned char> data) {
  RunResults* results = Results(mcb);
  if (results == nullptr) return;
  TestResult& entry = TestEntry(*results, test);
  // Counted before the bound is checked, so the test's totals stay exact when the message itself
  // is dropped.
  ++(put ? entry.messages_put : entry.messages_got);
  // Checked before the message is built, which spares a long run the copying and the field
  // comparison.
  if (results->messages.size() >= kKeptMessages) {
    ++results->messages_dropped;
    return;
  }
  MessageResult message;
  message.test_number = test.number;
  message.put = put;
  message.at_seconds = SecondsSinceStart(*results, mcb.clock->Counter());
  message.queue = std::string(queue);
  message.qmgr = std::string(qmgr);
  message.mqmd_fields = ChangedMqmdFields(md);
  if (rfh2 != nullptr) {
    for (const FolderInfoBlk& folder : rfh2->folders) {
      message.rfh2_folders.emplace_back(folder.name, ShownBytes(*results, std::span<const unsigned char>(
                                                                  reinterpret_cast<const unsigned char*>(folder.data.data()),
                                                                  folder.data.size())));
    }
  }
  message.data = ShownBytes(*results, data);
  // The full length is kept beside the shortened data, so a reader can tell that bytes were cut.
  message.data_length = static_cast<std::int64_t>(data.size());
  results->messages.push_back(std::move(message));
}

void RecordMismatch(MCB& mcb, const TestInfoBlk& test, const std::vector<std::string>& lines,
                    std::optional<std::size_t> offset, std::string_view data, std::string_view expected,
                    std::string_view mask) {
  RunResults* results = Results(mcb);
  if (results == nullptr) return;
  if (results->mismatches.size() >= kKeptMismatches) {
    ++results->mismatches_dropped;
    return;
  }
  MismatchResult mismatch;
  mismatch.test_number = test.number;
  mismatch.lines = lines;
  mismatch.offset = offset;
  if (offset) {
    // The subtraction is unsigned, so an offset near the start must be held at 0. Offset 100 gives
    // start 84 and length 16 + 48 = 64; offset 5 gives start 0 and length 5 + 48 = 53. All three
    // windows share one start, so their bytes line up.
    mismatch.window_start = *offset > kWindowBefore ? *offset - kWindowBefore : 0;
    const std::size_t length = *offset - mismatch.window_start + kWindowAfter;
    mismatch.data_window = Window(data, mismatch.window_start, length);
    mismatch.expected_window = Window(expected, mismatch.window_start, length);
    mismatch.mask_window = Window(mask, mismatch.window_start, length);
  }
  results->mismatches.push_back(std::move(mismatch));
}

void RecordRateSecond(MCB& mcb, std::int32_t target, std::int32_t actual) {
  RunResults* results = Results(mcb);
  if (results == nullptr) return;
  RateSecond second{SecondsSinceStart(*results, mcb.clock->Counter()), target, actual};
  KeepBounded(results->rate_seconds, results->rate_seconds_dropped, kKeptRateSeconds, second);
}

void RecordStartupFailure(MCB& mcb, std::string_view phase, std::int32_t exit_code) {
  RunResults* results = Results(mcb);
  if (results == nullptr) return;
  // Complete takes the presence of this value as the sign that no test ran, and then uses the exit
  // code given here.
  results->startup_failure = std::string(phase);
  results->startup_exit_code = exit_code;
}

}  // namespace korvane
