// The JUnit XML of a run (see junit_report.h). Tested by junit_report_test.cc and, against the schema,
// by the e2e case junit_schema.
#include "harness/results/junit_report.h"

#include <ctime>

#include "harness/core/numbers.h"
#include "harness/results/markup_text.h"
#include "harness/results/result_times.h"
#include "harness/results/run_results.h"

namespace korvane {
namespace {

// Seconds with three decimals; a negative value is written as 0.000.
std::string Seconds(double value) { return FixedDecimals(value < 0 ? 0.0 : value, 3); }

// Milliseconds to the nanosecond.
std::string Milliseconds(double value) { return FixedDecimals(value, 6); }

std::string Timestamp(std::time_t when) { return LocalDateTime(when, "%Y-%m-%dT%H:%M:%S"); }

// A log line without the "HH:MM:SS " that starts it.
std::string_view WithoutTime(std::string_view line) {
  // The length is checked first so that positions 2, 5 and 8 exist. "09:41:08 E051" becomes
  // "E051", and a line without that pattern is returned whole. The result is a view into the
  // caller's text, so it must not outlive it.
  if (line.size() > 9 && line[2] == ':' && line[5] == ':' && line[8] == ' ') line.remove_prefix(9);
  return line;
}

// Each line ends in a line feed, and a count of dropped lines adds a closing note. The result is
// empty only when nothing was kept and nothing dropped, and Problem then writes an element without
// a body.
std::string Joined(const std::vector<std::string>& lines, std::int64_t dropped, const char* what) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  if (dropped > 0) text += "... " + std::to_string(dropped) + " more " + what + " not kept here; see the log file.\n";
  return text;
}

// The totals that the XML states in its attributes.
struct Counts {
  int tests = 0;
  int failures = 0;
  int errors = 0;
};

// This must count exactly the test cases that JUnitXml writes: one per test, one per limit and one
// for a failed start-up. A new kind of case has to be added in both places, or the attributes
// disagree with the content.
Counts CountCases(const RunResults& results) {
  Counts counts;
  for (const auto& [number, test] : results.tests) {
    ++counts.tests;
    if (test.outcome == TestOutcome::kFailed) ++counts.failures;
    // A test that did not complete is an error, not a failure. One passed, one failed and one
    // running test plus a breached limit give tests 4, failures 2, errors 1.
    if (test.outcome == TestOutcome::kRunning || test.outcome == TestOutcome::kNotStarted) ++counts.errors;
  }
  for (const LimitResult& limit : results.limits) {
    ++counts.tests;
    if (limit.breached) ++counts.failures;
  }
  if (results.startup_failure) {
    ++counts.tests;
    ++counts.errors;
  }
  return counts;
}

// A finish time that is not later than the start gives 0 instead of a negative duration.
double RunSeconds(const RunResults& results) {
  return results.finished > results.started ? static_cast<double>(results.finished - results.started) : 0.0;
}

// Name and value are both escaped here, so callers pass raw text.
void Property(std::string& out, const std::string& name, const std::string& value) {
  out += "      <property name=\"" + MarkupAttribute(name) + "\" value=\"" + MarkupAttribute(value) + "\"/>\n";
}

void Properties(std::string& out, const RunResults& results) {
  out += "    <properties>\n";
  Property(out, "exit.status", std::to_string(results.exit_code));
  Property(out, "tests.incomplete", std::to_string(results.tests_incomplete));
  Property(out, "commands.failed", std::to_string(results.failed_commands));
  if (results.interrupted) Property(out, "run.interrupted", results.interrupt_text);
  for (const IntervalResult& interval : results.intervals) {
    // The names are built up in parts, for example interval.RoundTrip.p99_ms.
    const std::string prefix = "interval." + interval.name + ".";
    Property(out, prefix + "valid", std::to_string(interval.valid));
    // An interval with no valid duration reports just its count, since a mean or percentile of
    // zero would read as a measurement.
    if (interval.valid == 0) continue;
    Property(out, prefix + "mean_ms", Milliseconds(interval.mean_ms));
    for (const auto& [label, value] : interval.percentiles_ms) Property(out, prefix + label + "_ms", Milliseconds(value));
  }
  if (results.rates_used) {
    Property(out, "rate.seconds_achieved", std::to_string(results.rate_achieved));
    Property(out, "rate.seconds_missed", std::to_string(results.rate_missed));
  }
  out += "    </properties>\n";
}

// Writes a failure or error element. Message and type are escaped as attributes and the body as
// content, so all three must arrive raw. An empty body gives a self-closing element.
void Problem(std::string& out, const char* element, std::string_view message, std::string_view type,
             const std::string& body) {
  out += "      <";
  out += element;
  out += " message=\"" + MarkupAttribute(message) + "\" type=\"" + MarkupAttribute(type) + "\"";
  if (body.empty()) {
    out += "/>\n";
    return;
  }
  out += ">" + MarkupText(body) + "</";
  out += element;
  out += ">\n";
}

// What ended an interrupted run, leading the message of an incomplete test.
std::string Interruption(const RunResults& results) {
  // The trailing blank separates this from the sentence that follows; without an interruption
  // nothing is added.
  return results.interrupted ? results.interrupt_text + " " : std::string();
}

void TestCase(std::string& out, const RunResults& results, const TestResult& test) {
  const std::string classname = MarkupAttribute(results.script_name);
  out += "    <testcase classname=\"" + classname + "\" name=\"" + MarkupAttribute(test.name) + "\" time=\"" +
         Seconds(TestSeconds(results, test)) + "\">\n";
  const std::string errors = Joined(test.error_lines, test.error_lines_dropped, "error lines");
  // The first E line serves as the message, without its time. The full lines, times included, go
  // into the body.
  const std::string first = test.error_lines.empty() ? std::string() : std::string(WithoutTime(test.error_lines.front()));
  switch (test.outcome) {
    // A failed test may have no E line or no recorded command. The message then falls back to the
    // test number and the type to "Test", so neither attribute is left empty.
    case TestOutcome::kFailed:
      Problem(out, "failure", first.empty() ? "Test Num=" + std::to_string(test.number) + " failed" : first,
              test.first_failed_command.empty() ? "Test" : test.first_failed_command, errors);
      break;
    case TestOutcome::kRunning:
      Problem(out, "error", Interruption(results) + "The run ended while the test was running; it is incomplete",
              "Incomplete", errors);
      break;
    // Such a test usually has no lines of its own, so the element mostly stands without a body.
    case TestOutcome::kNotStarted:
      Problem(out, "error", Interruption(results) + "The run ended before the test started; it is incomplete",
              "NotStarted", errors);
      break;
    case TestOutcome::kPassed:
      break;
  }
  // The log lines follow the failure or error element, and a passed test gets them too.
  if (!test.log_lines.empty()) {
    out += "      <system-out>" + MarkupText(Joined(test.log_lines, test.log_lines_dropped, "log lines")) +
           "</system-out>\n";
  }
  out += "    </testcase>\n";
}

}  // namespace

// The text is raw and contains a less-than sign, so it has to be escaped before it goes into
// markup, as JUnitXml does. A limit of 50.0 is written as 50.
std::string LimitCaseName(const LimitResult& limit) {
  return "IntervalLimit Name=" + limit.interval + " " + limit.statistic + " <= " + ShortestDoubleText(limit.max_ms) + " ms";
}

std::string JUnitXml(const RunResults& results) {
  const Counts counts = CountCases(results);
  // The file holds a single suite, so the same totals and time serve for both the outer and the
  // inner element.
  const std::string totals = "tests=\"" + std::to_string(counts.tests) + "\" failures=\"" +
                             std::to_string(counts.failures) + "\" errors=\"" + std::to_string(counts.errors) + "\"";
  const std::string time = Seconds(RunSeconds(results));
  const std::string suite = MarkupAttribute(results.script_name);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<testsuites name=\"KorvaneS\" " + totals + " time=\"" + time + "\">\n";
  out += "  <testsuite name=\"" + suite + "\" " + totals + " skipped=\"0\" time=\"" + time + "\" timestamp=\"" +
         Timestamp(results.started) + "\">\n";
  Properties(out, results);
  for (const auto& [number, test] : results.tests) TestCase(out, results, test);
  for (const LimitResult& limit : results.limits) {
    // A limit is not something that ran, so its case has a fixed time of zero. One that was kept
    // has no child element and reads as passed.
    out += "    <testcase classname=\"" + suite + "\" name=\"" + MarkupAttribute(LimitCaseName(limit)) +
           "\" time=\"0.000\">\n";
    if (limit.breached) Problem(out, "failure", limit.line, "IntervalLimit", limit.line + "\n");
    out += "    </testcase>\n";
  }
  // The name of the failed phase is present only after a failed start-up, so it may be read only
  // inside this branch. The body comes from the lines of the run, not from those of a test.
  if (results.startup_failure) {
    const std::string message = "E153 Fatal error during initialisation. Routine=" + *results.startup_failure +
                                ". Exit status " + std::to_string(results.startup_exit_code) + ".";
    out += "    <testcase classname=\"" + suite + "\" name=\"Start-up\" time=\"0.000\">\n";
    Problem(out, "error", message, "StartupPhase", Joined(results.run_lines, results.run_lines_dropped, "lines"));
    out += "    </testcase>\n";
  }
  out += "  </testsuite>\n</testsuites>\n";
  return out;
}

}  // namespace korvane
