// The hooks through which the run feeds its RunResults (run_results.h). Each does nothing when no
// result file was asked for (the MCB holds no RunResults then), so the callers need not test for it.
#pragma once

#include <cmqc.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct RunResults;

/// The run's results, or null when no result file is asked for.
RunResults* Results(MCB& mcb);

/// Starts keeping results when TestJUnit or TestHtml names a file or KORVANE_JUNIT or KORVANE_HTML is
/// set; afterwards it only takes over settings that became known (the shown data bytes).
void StartResultsIfAsked(MCB& mcb);

/// While it lives, log lines belong to `test`, which is also marked as started.
class ResultsTestScope {
 public:
  ResultsTestScope(MCB& mcb, const TestInfoBlk& test);
  ~ResultsTestScope();
  ResultsTestScope(const ResultsTestScope&) = delete;
  ResultsTestScope& operator=(const ResultsTestScope&) = delete;

 private:
  RunResults* results_;
  std::int32_t previous_;
};

/// A line of the log as written (the time, a blank and the message text, which may hold several
/// lines): it goes to the current test's lines, or to the run's lines outside a test.
void RecordLogText(MCB& mcb, std::string_view time_text, std::string_view text);

/// After a step of `command`: an execution that has ended (done, break or continue) is counted.
void RecordStep(MCB& mcb, const TestInfoBlk& test, const CommandBlk& command, double seconds);

/// The test has been reported as passed or failed.
void RecordTestEnd(MCB& mcb, const TestInfoBlk& test);

/// A message put or got by `test`; `data` is the body (the RFH2 taken off).
void RecordMessage(MCB& mcb, const TestInfoBlk& test, bool put, std::string_view queue, std::string_view qmgr,
                   const MQMD& md, const RFH2InfoBlk* rfh2, std::span<const unsigned char> data);

/// A Compare that did not match: its detail lines, and for a byte comparison the offset of the first
/// difference with the data, the comparison bytes and the mask (empty when none).
void RecordMismatch(MCB& mcb, const TestInfoBlk& test, const std::vector<std::string>& lines,
                    std::optional<std::size_t> offset, std::string_view data, std::string_view expected,
                    std::string_view mask);

/// One past second of a message rate.
void RecordRateSecond(MCB& mcb, std::int32_t target, std::int32_t actual);

/// A start-up phase failed with `exit_code`.
void RecordStartupFailure(MCB& mcb, std::string_view phase, std::int32_t exit_code);

/// The MQMD fields of `md` whose texts differ from those of a default descriptor of the same version.
std::vector<std::pair<std::string, std::string>> ChangedMqmdFields(const MQMD& md);

}  // namespace korvane
