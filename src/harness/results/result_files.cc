// Writing the result files (see result_files.h). Covered by the e2e cases results_*.
#include "harness/results/result_files.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "harness/core/mcb.h"
#include "harness/driver/exit_codes.h"
#include "harness/log/catalogue.h"
#include "harness/results/html_report.h"
#include "harness/results/junit_report.h"
#include "harness/results/result_paths.h"
#include "harness/results/results_recorder.h"
#include "harness/results/run_results.h"

namespace korvane {
namespace {

// Tests that had not ended when the run stopped: still active (running) or still pending.
void AddUnfinishedTests(const std::list<std::unique_ptr<TestInfoBlk>>& tests, RunResults& results) {
  for (const auto& test : tests) {
    // Indexing creates the entry of a test that was never stepped, which leaves it as kNotStarted;
    // a test already recorded keeps its outcome, lines and steps.
    TestResult& entry = results.tests[test->number];
    entry.number = test->number;
    if (entry.name.empty()) entry.name = test->name;
  }
}

// Notes the "Run interrupted by signal N." line if `lines` hold one.
void NoteInterrupt(const std::vector<std::string>& lines, RunResults& results) {
  constexpr std::string_view kInterrupted = "Run interrupted by signal";
  for (const std::string& line : lines) {
    const std::size_t at = line.find(kInterrupted);
    if (at == std::string::npos) continue;
    results.interrupted = true;
    // Cuts off the time and message prefix in front of the phrase, so the text begins with "Run
    // interrupted".
    results.interrupt_text = line.substr(at);
    if (results.interrupt_text.back() != '.') results.interrupt_text += '.';
    return;
  }
}

void Complete(MCB& mcb, RunResults& results) {
  // The results exist by now, so this call only refreshes settings and the reference stays valid.
  StartResultsIfAsked(mcb);  // the script name and the Control settings, if they came late
  results.finished = mcb.clock->Now();
  const std::int64_t now = mcb.clock->Counter();
  if (!results.startup_failure) {  // after a failed start-up the tests never ran (nor were numbered)
    AddUnfinishedTests(mcb.active_tests, results);
    AddUnfinishedTests(mcb.pending_tests, results);
  }
  for (auto& [number, test] : results.tests) {
    // A test cut off in mid-run gets an end, so TestSeconds gives the time it had used instead of
    // 0; its outcome stays kRunning.
    if (test.outcome == TestOutcome::kRunning) test.end_counter = now;
    NoteInterrupt(test.error_lines, results);
  }
  // The signal line may have been logged inside a test's step or outside one, so both places are
  // searched; one found here replaces one found in a test.
  NoteInterrupt(results.run_lines, results);
  results.tests_ran = mcb.tests_ran;
  results.tests_total = mcb.tests_total;
  results.tests_successful = mcb.tests_successful;
  results.tests_failed = mcb.tests_failed;
  results.tests_incomplete = mcb.tests_incomplete;
  results.failed_commands = mcb.commands.FailedTotal();
  results.exit_code = results.startup_failure ? results.startup_exit_code : CompletedRunExitCode(mcb);
}

void WriteOne(MCB& mcb, const std::optional<std::string>& path, const char* setting, const std::string& text) {
  if (!path) return;
  if (!WriteWholeFile(*path, text)) {
    // Saved at once, because the message calls below may change errno.
    const int error = errno;
    ConsoleMsg(5, setting, *path, error);
    LogMsg(mcb, 5, setting, *path, error);
    // The exit code in the results was settled by Complete before this, so a failed write does not
    // alter it.
    mcb.Fail();
    return;
  }
  LogMsg(mcb, kInfoDetail, std::string(setting) + "=\"" + *path + "\" written");
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& text) {
  // The temporary file lies in the target's directory, so the rename stays within one file system;
  // the process id keeps two runs writing the same path from sharing it.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The call stands before "&& ok" here and at fclose, so that the stream is flushed and closed
  // even after a short write.
  ok = std::fflush(file) == 0 && ok;
  const int write_error = errno;
  ok = std::fclose(file) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  // If ok still holds, it was the rename that failed, and errno is its own.
  const int error = ok ? errno : write_error;
  std::remove(temporary.c_str());
  // Set last, since remove may have overwritten errno and the caller reports it.
  errno = error;
  return false;
}

void WriteResultFiles(MCB& mcb) {
  RunResults* results = Results(mcb);
  if (results == nullptr) return;
  Complete(mcb, *results);
  // Lines logged while the files are written now go to the run's lines and not to the last test.
  results->current_test = 0;
  WriteOne(mcb, JUnitPath(mcb), "TestJUnit.File", JUnitXml(*results));
  WriteOne(mcb, HtmlPath(mcb), "TestHtml.File", HtmlPage(*results));
}

}  // namespace korvane
