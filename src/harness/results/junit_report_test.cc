// The JUnit XML: counts that agree with the test cases, a failure with the E lines, errors for tests
// that did not complete and for a failed start-up, limits as test cases, escaping, an empty run.
#include "harness/results/junit_report.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/results/results_test_support.h"

namespace korvane {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(JUnitXml, PassedAndFailedTests) {
  const std::string xml = JUnitXml(TwoTestResults());
  // The document is checked for well-formedness before its parts, and a failure stops the test and
  // prints the XML.
  ASSERT_EQ(XmlProblem(xml), "") << xml;
  // The time is that of the whole run, from its start and finish, and is not the sum of the two
  // test times.
  EXPECT_TRUE(Has(xml, "<testsuites name=\"KorvaneS\" tests=\"2\" failures=\"1\" errors=\"0\" time=\"2.000\">"));
  EXPECT_TRUE(Has(xml, "<testsuite name=\"suite\" tests=\"2\" failures=\"1\" errors=\"0\" skipped=\"0\" time=\"2.000\""));
  // The names hold markup characters, so these two checks also cover attribute escaping.
  EXPECT_TRUE(Has(xml, "<testcase classname=\"suite\" name=\"put &amp; get\" time=\"1.500\">"));
  EXPECT_TRUE(Has(xml, "<testcase classname=\"suite\" name=\"&lt;compare&gt;\" time=\"0.000\">"));
  // The first E line without its time is the message; the failing command is the type; every E
  // line is the text.
  EXPECT_TRUE(Has(xml, "<failure message=\"E+++ Test Num=002     Length error. DataLen=3 CompFileLen=4.\" "
                       "type=\"Compare\">09:41:08 E+++ Test Num=002     Length error. DataLen=3 CompFileLen=4.\n"
                       "09:41:08 E051 Test Num=002   Command=Compare failed. ExecutionTime=0.000100.\n</failure>"));
  EXPECT_TRUE(Has(xml, "<system-out>09:41:07 I044 Test Num=001   Command=PutMsg. Initialise.\n</system-out>"));
  EXPECT_TRUE(Has(xml, "<property name=\"exit.status\" value=\"2\"/>"));
}

TEST(JUnitXml, IncompleteTestsAreErrors) {
  RunResults results = TwoTestResults();
  // The test that had failed is now still running. It keeps its E lines, which is why its error
  // element below is expected to have a body.
  results.tests[2].outcome = TestOutcome::kRunning;
  // Naming test 3 here creates it, and its outcome is left at the default. The expected NotStarted
  // type shows what that default must be.
  results.tests[3].number = 3;
  results.tests[3].name = "never";
  const std::string xml = JUnitXml(results);
  ASSERT_EQ(XmlProblem(xml), "");
  // The running test no longer counts as failed: of three tests, one passed and two are errors.
  EXPECT_TRUE(Has(xml, "tests=\"3\" failures=\"0\" errors=\"2\""));
  EXPECT_TRUE(Has(xml, "<error message=\"The run ended while the test was running; it is incomplete\" type=\"Incomplete\">"));
  // The new test has no lines, so its element closes itself.
  EXPECT_TRUE(Has(xml, "<error message=\"The run ended before the test started; it is incomplete\" type=\"NotStarted\"/>"));
}

TEST(JUnitXml, AnInterruptedRunNamesItsSignal) {
  RunResults results = TwoTestResults();
  results.tests[2].outcome = TestOutcome::kRunning;
  results.interrupted = true;
  // The text has no blank at its end; the one before "The run ended" in the expected message is
  // added by the report.
  results.interrupt_text = "Run interrupted by signal 2.";
  const std::string xml = JUnitXml(results);
  ASSERT_EQ(XmlProblem(xml), "");
  EXPECT_TRUE(Has(xml, "<property name=\"run.interrupted\" value=\"Run interrupted by signal 2.\"/>"));
  EXPECT_TRUE(Has(xml, "<error message=\"Run interrupted by signal 2. The run ended while the test was running; it is "
                       "incomplete\" type=\"Incomplete\">"));
  // The counter-check: a run that was not interrupted must not carry the property at all.
  EXPECT_FALSE(Has(JUnitXml(TwoTestResults()), "run.interrupted"));
}

TEST(JUnitXml, LimitsAreTestCases) {
  RunResults results = TwoTestResults();
  // The limit comes before the measured value: 63.2 ms was reached against 50 ms allowed. The
  // report goes by the breached flag and does not compare the two numbers again.
  results.limits.push_back({"RoundTrip", "p99", 50.0, 63.2, true,
                            "E+++ Interval Name=RoundTrip p99=63.2 ms exceeds the limit 50 ms."});
  results.limits.push_back({"RoundTrip", "mean", 20.0, 3.0, false, ""});
  IntervalResult interval;
  interval.name = "RoundTrip";
  interval.valid = 3;
  interval.mean_ms = 3.0;
  interval.percentiles_ms = {{"p99", 63.2}};
  results.intervals.push_back(interval);
  const std::string xml = JUnitXml(results);
  ASSERT_EQ(XmlProblem(xml), "");
  // Two tests and two limits make 4 cases. The failures are the failed test and the breached p99
  // limit.
  EXPECT_TRUE(Has(xml, "tests=\"4\" failures=\"2\" errors=\"0\""));
  EXPECT_TRUE(Has(xml, "name=\"IntervalLimit Name=RoundTrip p99 &lt;= 50 ms\" time=\"0.000\">\n      <failure "
                       "message=\"E+++ Interval Name=RoundTrip p99=63.2 ms exceeds the limit 50 ms.\" type=\"IntervalLimit\">"));
  // The closing tag follows directly, which shows that a limit that was kept has no child element.
  EXPECT_TRUE(Has(xml, "name=\"IntervalLimit Name=RoundTrip mean &lt;= 20 ms\" time=\"0.000\">\n    </testcase>"));
  // Latencies in the properties have six decimals, so 63.2 becomes 63.200000.
  EXPECT_TRUE(Has(xml, "<property name=\"interval.RoundTrip.p99_ms\" value=\"63.200000\"/>"));
}

TEST(JUnitXml, FailedStartUpAndEmptyRun) {
  RunResults empty;
  empty.script_name = "s";
  std::string xml = JUnitXml(empty);
  ASSERT_EQ(XmlProblem(xml), "");
  // A run without tests still gives a complete suite element with zero counts.
  EXPECT_TRUE(Has(xml, "<testsuite name=\"s\" tests=\"0\" failures=\"0\" errors=\"0\""));

  RunResults failed = empty;
  failed.startup_failure = "OpenResources";
  failed.startup_exit_code = 247;
  failed.run_lines = {"09:41:07 E041 MQCONN server connection to QMgr=\"QM1\" failed, CC=2, RC=2058."};
  xml = JUnitXml(failed);
  ASSERT_EQ(XmlProblem(xml), "");
  // The start-up case is counted as a test as well as an error, although no Test was run.
  EXPECT_TRUE(Has(xml, "tests=\"1\" failures=\"0\" errors=\"1\""));
  // The quotes around QM1 stay as they are because they stand in element content, where only
  // attribute values need them escaped.
  EXPECT_TRUE(Has(xml, "<testcase classname=\"s\" name=\"Start-up\" time=\"0.000\">\n      <error message=\"E153 Fatal "
                       "error during initialisation. Routine=OpenResources. Exit status 247.\" type=\"StartupPhase\">"
                       "09:41:07 E041 MQCONN server connection to QMgr=\"QM1\" failed, CC=2, RC=2058.\n</error>"));
}

TEST(JUnitXml, KeptLinesSayWhatWasLeftOut) {
  RunResults results = TwoTestResults();
  results.tests[1].log_lines_dropped = 7;
  // The blank after the second escape matters: a hexadecimal escape takes in every hex digit that
  // follows, and the b of "bytes" is one.
  results.tests[1].log_lines.push_back(std::string("09:41:07 I+++ odd \x01\xff bytes"));
  const std::string xml = JUnitXml(results);
  ASSERT_EQ(XmlProblem(xml), "");
  // Each unfit byte becomes four visible characters with upper-case digits, and the note about the
  // 7 dropped lines comes last.
  EXPECT_TRUE(Has(xml, "09:41:07 I+++ odd \\x01\\xFF bytes\n... 7 more log lines not kept here; see the log file.\n"));
}

}  // namespace
}  // namespace korvane
