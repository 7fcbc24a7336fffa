// The HTML result page (see html_report.h). Tested by html_report_test.cc and, in a browser, by
// tests/browser.
#include "harness/results/html_report.h"

#include <ctime>

#include "harness/core/numbers.h"
#include "harness/results/interval_results.h"
#include "harness/results/junit_report.h"
#include "harness/results/markup_text.h"
#include "harness/results/result_times.h"
#include "harness/results/run_results.h"
#include "harness/results/svg_chart.h"

namespace korvane {
namespace {

// The most points a line of the rate chart is given. Longer series are averaged down by Thinned,
// and Rates adds a note that says so.
constexpr std::size_t kRatePoints = 600;

// The sheet is embedded in the page, so the page needs no second file. Its class names are
// repeated as plain strings in the functions below, for example "bad" in Row and "s1" to "s3" in
// the chart series, and must be changed in both places.
constexpr const char* kStyle = R"(
body{font:14px/1.4 system-ui,sans-serif;margin:1.5em;color:#222;background:#fff}
h1{font-size:1.5em;margin:0 0 .4em}h2{font-size:1.2em;margin:1.4em 0 .4em;border-bottom:1px solid #ccc}
table{border-collapse:collapse;margin:.4em 0}td,th{border:1px solid #ccc;padding:2px 8px;text-align:left;vertical-align:top}
th{background:#f3f3f3}td.n{text-align:right;font-variant-numeric:tabular-nums}
.banner{display:inline-block;padding:4px 12px;border-radius:4px;font-weight:bold;color:#fff}
.pass{background:#2e7d32}.fail{background:#c62828}.incomplete{background:#ef6c00}
tr.bad td,li.bad{background:#fdecea;color:#b71c1c}
details.test{border:1px solid #ccc;border-radius:4px;margin:.5em 0;padding:.3em .6em}
details.test.failed{border-color:#c62828}details.test>summary{cursor:pointer;font-weight:bold}
pre{background:#f7f7f7;padding:.4em;overflow-x:auto;margin:.3em 0;font-size:12px}
pre.err{background:#fdecea;color:#b71c1c}
.msg{border-left:4px solid #1565c0;padding:.2em .6em;margin:.6em 0}.msg.get{border-color:#6a1b9a}
.note{color:#555;font-style:italic}
svg.chart{display:block;margin:.4em 0;background:#fcfcfc;border:1px solid #ddd}
svg .ax{stroke:#333;fill:none}svg .gr{stroke:#e4e4e4}svg .tl{font-size:11px;fill:#444}
svg .al{font-size:12px;fill:#222}svg .ct{font-size:13px;font-weight:bold;fill:#222}
svg .bar{fill:#1565c0}svg .s1{stroke:#1565c0;fill:none;stroke-width:1.5}svg .s2{stroke:#c62828;fill:none;stroke-width:1.5}
svg .s3{stroke:#2e7d32;fill:none;stroke-width:1.5;stroke-dasharray:4 3}
svg .s1f{fill:#1565c0}svg .s2f{fill:#c62828}svg .s3f{fill:#2e7d32}
)";

// T is for text between tags and A for text inside a quoted attribute value. Interval uses both on
// the same name, A in the id and T in the heading.
std::string T(std::string_view text) { return MarkupText(text); }
std::string A(std::string_view text) { return MarkupAttribute(text); }

std::string Fixed(double value, int decimals) { return FixedDecimals(value, decimals); }

std::string LocalTime(std::time_t when) { return LocalDateTime(when, "%Y-%m-%d %H:%M:%S"); }

// Running means that the test had not ended when the results were taken, so it shows as
// INCOMPLETE. A value outside the enum gives an empty label.
const char* OutcomeText(TestOutcome outcome) {
  switch (outcome) {
    case TestOutcome::kPassed: return "PASSED";
    case TestOutcome::kFailed: return "FAILED";
    case TestOutcome::kRunning: return "INCOMPLETE";
    case TestOutcome::kNotStarted: return "NOT STARTED";
  }
  return "";
}

// Running and not started tests share the "incomplete" colour; their labels from OutcomeText tell
// them apart.
const char* OutcomeClass(TestOutcome outcome) {
  switch (outcome) {
    case TestOutcome::kPassed: return "pass";
    case TestOutcome::kFailed: return "fail";
    default: return "incomplete";
  }
}

// The count feeds both the verdict and the breach row in Totals, so the two agree.
std::size_t Breaches(const RunResults& results) {
  std::size_t n = 0;
  for (const LimitResult& limit : results.limits) n += limit.breached ? 1 : 0;
  return n;
}

// Cells are inserted as they are, because some callers pass markup such as a pre or code element.
// Text from the run must therefore go through T before it gets here. With bad set the row takes
// the red style, and with header set the cells become th elements.
void Row(std::string& out, std::initializer_list<std::string> cells, bool bad = false, bool header = false) {
  out += bad ? "<tr class=\"bad\">" : "<tr>";
  for (const std::string& cell : cells) out += (header ? "<th>" : "<td>") + cell + (header ? "</th>" : "</td>");
  out += "</tr>\n";
}

std::string Cell(std::int64_t value) { return std::to_string(value); }

// Writes the verdict banner, the table of counts and, when they apply, the notes on an
// interruption and on a failed start-up.
void Totals(std::string& out, const RunResults& results) {
  std::string verdict = "PASSED";
  std::string css = "pass";
  // The tests run from the gravest result to the mildest, and the first match wins. With exit code
  // 0, no failures, no breach and one incomplete test the verdict is INCOMPLETE; a single breached
  // limit makes the same run FAILED, even if its other tests passed.
  if (results.startup_failure) {
    verdict = "START-UP FAILED";
    css = "fail";
  } else if (results.exit_code != 0 || results.tests_failed != 0 || Breaches(results) != 0) {
    verdict = "FAILED";
    css = "fail";
  } else if (results.tests_incomplete != 0) {
    verdict = "INCOMPLETE";
    css = "incomplete";
  }
  // The suffix is added to whichever verdict was chosen, giving for example "INCOMPLETE
  // (interrupted)", and leaves the banner colour alone.
  if (results.interrupted) verdict += " (interrupted)";
  out += "<section id=\"totals\"><h2>Totals</h2>\n<p><span class=\"banner " + css + "\" id=\"verdict\">" + verdict +
         "</span></p>\n<table>\n";
  Row(out, {"Started", T(LocalTime(results.started))});
  Row(out, {"Finished", T(LocalTime(results.finished))});
  Row(out, {"Tests", Cell(results.tests_total)});
  Row(out, {"Successful", Cell(results.tests_successful)});
  Row(out, {"Failed", Cell(results.tests_failed)}, results.tests_failed != 0);
  Row(out, {"Incomplete", Cell(results.tests_incomplete)}, results.tests_incomplete != 0);
  Row(out, {"Failed commands", Cell(results.failed_commands)}, results.failed_commands != 0);
  Row(out, {"Latency limits breached", Cell(static_cast<std::int64_t>(Breaches(results)))}, Breaches(results) != 0);
  Row(out, {"Exit status", Cell(results.exit_code)}, results.exit_code != 0);
  out += "</table>\n";
  if (results.interrupted) {
    out += "<p class=\"note\" id=\"interrupted\">" + T(results.interrupt_text) +
           " The tests that were running or had not started are incomplete.</p>\n";
  }
  // The messages of the start-up phase are shown here because they belong to the run and not to a
  // test. startup_failure holds the name of the phase and may be read only inside this check.
  if (results.startup_failure) {
    out += "<p class=\"note\">The run stopped in its start-up phase " + T(*results.startup_failure) +
           " (exit status " + Cell(results.startup_exit_code) + "). Its messages:</p>\n<pre class=\"err\">";
    for (const std::string& line : results.run_lines) out += T(line) + "\n";
    out += "</pre>\n";
  }
  out += "</section>\n";
}

// A run without limits gets no section at all, not an empty table.
void Limits(std::string& out, const RunResults& results) {
  if (results.limits.empty()) return;
  out += "<section id=\"limits\"><h2>Latency limits</h2>\n<table>\n";
  Row(out, {"Interval", "Statistic", "Measured (ms)", "Limit (ms)", "Result"}, false, true);
  for (const LimitResult& limit : results.limits) {
    // A limit without a measured value says "no valid records" in that column. Whether it counts
    // as breached is taken from the result and not worked out again here, so the text and the row
    // colour follow the same flag.
    Row(out,
        {T(limit.interval), T(limit.statistic), limit.measured_ms ? Fixed(*limit.measured_ms, 3) : "no valid records",
         T(ShortestDoubleText(limit.max_ms)), limit.breached ? "breached" : "met"},
        limit.breached);
  }
  out += "</table>\n</section>\n";
}

// Writes one message as a block: direction, queue and time, then the MQMD fields, the RFH2 folders
// and the data, leaving out the parts that are empty.
void Message(std::string& out, const MessageResult& m) {
  out += std::string("<div class=\"msg ") + (m.put ? "put" : "get") + "\">\n<b>" + (m.put ? "Put to " : "Got from ") +
         T(m.queue) + "</b>" + (m.qmgr.empty() ? "" : " on " + T(m.qmgr)) + " at +" + Fixed(m.at_seconds, 3) + " s, " +
         Cell(m.data_length) + " bytes of data\n";
  if (!m.mqmd_fields.empty()) {
    out += "<table class=\"mqmd\">\n";
    Row(out, {"MQMD field", "Value (differs from the default)"}, false, true);
    for (const auto& [name, value] : m.mqmd_fields) Row(out, {T(name), "<code>" + T(value) + "</code>"});
    out += "</table>\n";
  }
  for (const auto& [name, data] : m.rfh2_folders) out += "<div>RFH2 folder <b>" + T(name) + "</b><pre>" + T(data) + "</pre></div>\n";
  if (!m.data.empty()) {
    // data_length is the full length of the message data, while m.data may hold just its
    // beginning. With 4096 bytes kept of 10000 the heading reads "Data (the first 4096 bytes)";
    // with equal lengths it reads "Data".
    const bool cut = static_cast<std::int64_t>(m.data.size()) < m.data_length;
    // The same bytes appear twice, as printable text and as a hex dump. T is applied last, so
    // characters with a meaning in markup are escaped in the finished text.
    out += "<div>Data" + std::string(cut ? " (the first " + Cell(static_cast<std::int64_t>(m.data.size())) + " bytes)" : "") +
           "<pre>" + T(PrintableText(m.data)) + "</pre><pre>" + T(HexDump(m.data)) + "</pre></div>\n";
  }
  out += "</div>\n";
}

void Mismatch(std::string& out, const MismatchResult& m) {
  out += "<div class=\"mismatch\"><b>Compare mismatch</b>";
  if (m.offset) out += " at offset " + Cell(static_cast<std::int64_t>(*m.offset));
  out += "\n<pre class=\"err\">";
  for (const std::string& line : m.lines) out += T(line) + "\n";
  out += "</pre>\n";
  // Without an offset there is no place in the data to show, so the block ends after the text
  // lines.
  if (m.offset) {
    out += "<table>\n";
    Row(out, {"", "Bytes from offset " + Cell(static_cast<std::int64_t>(m.window_start))}, false, true);
    // The dumps all receive the same window_start, so data, expected bytes and mask can be
    // compared position by position.
    Row(out, {"Data", "<pre>" + T(HexDump(m.data_window, m.window_start)) + "</pre>"});
    Row(out, {"Expected", "<pre>" + T(HexDump(m.expected_window, m.window_start)) + "</pre>"});
    if (!m.mask_window.empty()) Row(out, {"Mask", "<pre>" + T(HexDump(m.mask_window, m.window_start)) + "</pre>"});
    out += "</table>\n";
  }
  out += "</div>\n";
}

void Steps(std::string& out, const RunResults& results, const TestResult& test) {
  if (test.steps.empty()) return;
  out += "<table class=\"steps\">\n";
  Row(out, {"#", "Command", "Runs", "Failed", "Total time (s)", "Longest (s)", "Last CC", "Last RC"}, false, true);
  // Positions count from 0 and the page from 1, so the step at position 0 is shown as number 1.
  for (const auto& [position, step] : test.steps) {
    // The colour follows the step's own failed runs and not the outcome of the test, so a passed
    // test can still contain a red row.
    Row(out,
        {Cell(static_cast<std::int64_t>(position + 1)), T(step.name), Cell(step.runs), Cell(step.failed),
         Fixed(step.total_seconds, 6), Fixed(step.max_seconds, 6), Cell(step.last_cc), Cell(step.last_rc)},
        step.failed != 0);
  }
  out += "</table>\n";
  (void)results;
}

// Writes one test as a folding block. The summary line stays visible when it is folded; inside
// come the steps, error lines, mismatches, messages and log lines.
void Test(std::string& out, const RunResults& results, const TestResult& test) {
  // Running and not started tests count as bad too, so they get the red border and start unfolded
  // like the failed ones. Passed tests start folded.
  const bool bad = test.outcome != TestOutcome::kPassed;
  out += std::string("<details class=\"test") + (bad ? " failed" : "") + "\" id=\"test-" + Cell(test.number) + "\"" +
         (bad ? " open=\"open\"" : "") + ">\n<summary><span class=\"banner " + OutcomeClass(test.outcome) + "\">" +
         OutcomeText(test.outcome) + "</span> Test " + Cell(test.number) + ": " + T(test.name) + " (" +
         Fixed(TestSeconds(results, test), 3) + " s, " + Cell(test.messages_put) + " put, " + Cell(test.messages_got) +
         " got)</summary>\n";
  Steps(out, results, test);
  if (!test.error_lines.empty()) {
    out += "<pre class=\"err\">";
    for (const std::string& line : test.error_lines) out += T(line) + "\n";
    // The dropped count is added inside the pre element, after the kept lines, so the reader sees
    // that the list was cut.
    if (test.error_lines_dropped > 0) out += "... " + Cell(test.error_lines_dropped) + " more error lines in the log\n";
    out += "</pre>\n";
  }
  // Mismatches and messages are stored for the whole run, so both loops pick out the entries that
  // carry this test's number.
  for (const MismatchResult& m : results.mismatches) {
    if (m.test_number == test.number) Mismatch(out, m);
  }
  // The messages block is opened at the first match and closed only if it was opened, so a test
  // without kept messages gets no empty block. The counts in the summary come from the test itself
  // and can be higher than the number of messages shown.
  bool any = false;
  for (const MessageResult& m : results.messages) {
    if (m.test_number != test.number) continue;
    if (!any) out += "<details class=\"messages\" open=\"open\"><summary>Messages</summary>\n";
    any = true;
    Message(out, m);
  }
  if (any) out += "</details>\n";
  if (!test.log_lines.empty()) {
    // With 200 lines kept and 50 dropped the summary reads "Log lines (200 of 250)"; with none
    // dropped it reads "Log lines (200)".
    out += "<details class=\"log\"><summary>Log lines (" + Cell(static_cast<std::int64_t>(test.log_lines.size())) +
           (test.log_lines_dropped > 0 ? " of " + Cell(static_cast<std::int64_t>(test.log_lines.size()) + test.log_lines_dropped) : "") +
           ")</summary><pre>";
    for (const std::string& line : test.log_lines) out += T(line) + "\n";
    out += "</pre></details>\n";
  }
  out += "</details>\n";
}

void Tests(std::string& out, const RunResults& results) {
  out += "<section id=\"tests\"><h2>Tests</h2>\n";
  if (results.tests.empty()) out += "<p class=\"note\">No test ran.</p>\n";
  // Two passes over the same tests put those that did not pass first and the passed ones after
  // them. Within each group the order of results.tests is kept. The two conditions are exact
  // opposites, so a test is written once.
  for (const auto& [number, test] : results.tests) {
    if (test.outcome != TestOutcome::kPassed) Test(out, results, test);
  }
  for (const auto& [number, test] : results.tests) {
    if (test.outcome == TestOutcome::kPassed) Test(out, results, test);
  }
  // The total is the kept messages plus the dropped ones: 500 kept and 20 dropped give "the first
  // 500 messages of 520".
  if (results.messages_dropped > 0) {
    out += "<p class=\"note\">The page shows the first " + Cell(static_cast<std::int64_t>(results.messages.size())) +
           " messages of " + Cell(static_cast<std::int64_t>(results.messages.size()) + results.messages_dropped) +
           "; each test's counts above include them all.</p>\n";
  }
  if (results.mismatches_dropped > 0) {
    out += "<p class=\"note\">" + Cell(results.mismatches_dropped) + " further Compare mismatches are in the log only.</p>\n";
  }
  out += "</section>\n";
}

// Writes the record counts, the statistics and two charts for one interval.
void Interval(std::string& out, const IntervalResult& interval) {
  out += "<div class=\"interval\" id=\"interval-" + A(interval.name) + "\"><h3>Interval " + T(interval.name) + "</h3>\n<table>\n";
  Row(out, {"Records", Cell(interval.records)});
  Row(out, {"Valid", Cell(interval.valid)});
  // These three rows appear only for a count other than zero, so an interval with complete records
  // has a short table.
  if (interval.start_only) Row(out, {"IntervalStart only", Cell(interval.start_only)});
  if (interval.end_only) Row(out, {"IntervalEnd only", Cell(interval.end_only)});
  if (interval.end_before_start) Row(out, {"IntervalEnd before IntervalStart", Cell(interval.end_before_start)});
  // Without a valid record there is nothing to compute a mean or percentile from, so the rows are
  // left out instead of showing zeros.
  if (interval.valid > 0) {
    Row(out, {"Mean (ms)", Fixed(interval.mean_ms, 3)});
    Row(out, {"Min (ms)", Fixed(interval.min_ms, 3)});
    Row(out, {"StdDev (ms)", Fixed(interval.std_dev_ms, 3)});
    for (const auto& [label, value] : interval.percentiles_ms) Row(out, {T(label) + " (ms)", Fixed(value, 3)});
  }
  out += "</table>\n";
  // This return skips the charts, so it has to close the interval's div itself. On the normal path
  // the closing tag is at the end of the last note.
  if (interval.valid == 0) {
    out += "<p class=\"note\">No valid interval records.</p></div>\n";
    return;
  }
  std::vector<ChartBar> bars;
  for (const HistogramBin& bin : interval.histogram) bars.push_back({bin.from_ms, bin.to_ms, static_cast<double>(bin.count)});
  // log_bins sets both the axis label and the scale of the chart, which must match the way the
  // bins were cut.
  out += BarChartSvg({"Latency histogram: " + interval.name, interval.log_bins ? "milliseconds (logarithmic)" : "milliseconds",
                      "records"},
                     bars, interval.log_bins);
  // The second member is the style class of the line in kStyle: blue for the mean and red for the
  // maximum.
  ChartSeries mean{"mean", "s1", {}};
  ChartSeries max{"max", "s2", {}};
  for (const LatencySlot& slot : interval.over_run) {
    // A slot is drawn at its middle, so one from 10 to 20 seconds puts both of its points at 15.
    const double at = (slot.from_seconds + slot.to_seconds) / 2.0;
    mean.points.push_back({at, slot.mean_ms});
    max.points.push_back({at, slot.max_ms});
  }
  out += LineChartSvg({"Latency over the run: " + interval.name, "seconds since the run started", "milliseconds"}, {mean, max});
  // The numbers in this note come from the constants, so the text follows when they change.
  out += "<p class=\"note\">Percentiles are exact (nearest rank over every valid record). The histogram has " +
         Cell(static_cast<std::int64_t>(kHistogramBins)) + " bins; latency over the run is aggregated into at most " +
         Cell(static_cast<std::int64_t>(kLatencySlots)) + " slots of time (mean and max of the records that started in each).</p>\n</div>\n";
}

void Intervals(std::string& out, const RunResults& results) {
  // Intervals that were not reported leave the section out, while a report with no intervals keeps
  // the section and says that none were defined.
  if (!results.intervals_reported) return;
  out += "<section id=\"intervals\"><h2>Intervals</h2>\n";
  if (results.intervals.empty()) out += "<p class=\"note\">No intervals were defined.</p>\n";
  for (const IntervalResult& interval : results.intervals) Interval(out, interval);
  out += "</section>\n";
}

void Rates(std::string& out, const RunResults& results) {
  // The section is left out only if no rate was used and no second was recorded. A rate that was
  // used but never measured for a full second still gets its counts and a note.
  if (!results.rates_used && results.rate_seconds.empty()) return;
  out += "<section id=\"rates\"><h2>Message rates</h2>\n<p>Seconds with the target achieved: " + Cell(results.rate_achieved) +
         ", missed: " + Cell(results.rate_missed) + ".</p>\n";
  std::vector<ChartPoint> actual;
  std::vector<ChartPoint> target;
  // Both series get a point for the same second, so they have equal length and are thinned to the
  // same limit.
  for (const RateSecond& s : results.rate_seconds) {
    actual.push_back({s.at_seconds, static_cast<double>(s.actual)});
    target.push_back({s.at_seconds, static_cast<double>(s.target)});
  }
  if (!actual.empty()) {
    out += LineChartSvg({"Messages per second against the target", "seconds since the run started", "messages per second"},
                        {{"actual", "s1", Thinned(actual, kRatePoints)}, {"target", "s3", Thinned(target, kRatePoints)}});
    // The comparison is strict: 600 seconds are drawn as they are without a note, and 601 are
    // averaged and noted.
    if (actual.size() > kRatePoints) {
      out += "<p class=\"note\">" + Cell(static_cast<std::int64_t>(actual.size())) + " seconds, averaged into " +
             Cell(static_cast<std::int64_t>(kRatePoints)) + " points.</p>\n";
    }
  } else {
    out += "<p class=\"note\">No full second of a message rate was measured.</p>\n";
  }
  if (results.rate_seconds_dropped > 0) {
    out += "<p class=\"note\">" + Cell(results.rate_seconds_dropped) + " later seconds are in the log only.</p>\n";
  }
  out += "</section>\n";
}

}  // namespace

// Builds the whole page as one string and returns it; writing it to a file is up to the caller.
// The section functions append to the same string, so the order of the calls is the order on the
// page.
std::string HtmlPage(const RunResults& results) {
  const std::string name = results.script_name.empty() ? std::string("KorvaneS run") : results.script_name;
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n";
  // The policy blocks scripts and outside resources and allows inline styles, which the embedded
  // sheet needs. Anything added to the page has to work within it.
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; img-src data:\"/>\n";
  out += "<title>KorvaneS results: " + T(name) + "</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
  out += "<h1>KorvaneS results: " + T(name) + "</h1>\n";
  Totals(out, results);
  Limits(out, results);
  Tests(out, results);
  Intervals(out, results);
  Rates(out, results);
  // The footer states what the page may leave out. The data cut comes from the results because it
  // is a value of the run, while the other limits are constants.
  out += "<p class=\"note\">Each test keeps at most " + Cell(static_cast<std::int64_t>(kKeptLogLinesPerTest)) +
         " log lines and " + Cell(static_cast<std::int64_t>(kKeptErrorLinesPerTest)) + " error lines here; the page shows at most " +
         Cell(static_cast<std::int64_t>(kKeptMessages)) + " messages (data cut at " + Cell(results.shown_data_bytes) +
         " bytes) and " + Cell(static_cast<std::int64_t>(kKeptMismatches)) +
         " Compare mismatches. The log file has everything.</p>\n</body>\n</html>\n";
  return out;
}

}  // namespace korvane
