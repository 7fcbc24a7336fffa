// The HTML page: self-contained and well-formed, with the totals, each test (failed ones first and
// open), the messages, the mismatches, the charts, and notes where lists were cut.
#include "harness/results/html_report.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/results/results_test_support.h"

namespace korvane {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The page without its doctype line, which is not XML.
std::string Body(const std::string& page) { return page.substr(page.find('\n') + 1); }

// This test covers both tests at once: the failed one must show its error details, and names and
// RFH2 data must arrive escaped.
TEST(HtmlPage, ShowsTotalsTestsAndMessages) {
  const std::string page = HtmlPage(TwoTestResults());
  ASSERT_EQ(XmlProblem(Body(page)), "");
  EXPECT_TRUE(Has(page, "<span class=\"banner fail\" id=\"verdict\">FAILED</span>"));
  EXPECT_TRUE(Has(page, "<section id=\"totals\">"));
  // The failed test comes first and is open; the passed one follows, folded.
  const auto failed = page.find("id=\"test-2\" open=\"open\">");
  // The closing bracket right after the id is what proves that the passed test is folded, since an
  // open one would carry the open attribute there.
  const auto passed = page.find("id=\"test-1\">");
  // Both positions must be real before they are compared. A missing passed test would give npos,
  // the largest value, and the order check below would pass for nothing.
  ASSERT_NE(failed, std::string::npos);
  ASSERT_NE(passed, std::string::npos);
  EXPECT_LT(failed, passed);
  EXPECT_TRUE(Has(page, "Test 2: &lt;compare&gt;"));
  EXPECT_TRUE(Has(page, "<tr class=\"bad\"><td>2</td><td>Compare</td>"));
  EXPECT_TRUE(Has(page, "<b>Put to APP.Q</b> on QM1"));
  EXPECT_TRUE(Has(page, "<td>Priority</td><td><code>5</code></td>"));
  EXPECT_TRUE(Has(page, "RFH2 folder <b>usr</b><pre>&lt;usr&gt;&lt;a&gt;1&lt;/a&gt;&lt;/usr&gt;</pre>"));
  // The text column and the hex column describe the same four bytes: 41 and 42 print as AB, while
  // 01 and ff are not printable and become full stops.
  EXPECT_TRUE(Has(page, "Data (the first 4 bytes)<pre>AB..</pre><pre>000000  41 42 01 ff "));
}

TEST(HtmlPage, FetchesNothing) {
  RunResults results = TwoTestResults();
  // The interval carries a histogram and a series over the run, so the page draws its charts and
  // the searches below cover their markup as well.
  IntervalResult interval;
  interval.name = "RT";
  interval.valid = 2;
  interval.histogram = {{1.0, 2.0, 1}, {2.0, 3.0, 1}};
  interval.over_run = {{0.0, 1.0, 2, 1.5, 2.0}};
  results.intervals_reported = true;
  results.intervals.push_back(interval);
  const std::string page = HtmlPage(results);
  EXPECT_FALSE(Has(page, "<script"));
  EXPECT_FALSE(Has(page, "src="));
  EXPECT_FALSE(Has(page, "href="));
  EXPECT_FALSE(Has(page, "url("));
  // The only address is the SVG namespace, which names and fetches nothing.
  std::string rest = page;
  // The namespace address is 26 characters long, the count erased at each hit. The search starts
  // again from the front each time and ends because the text shrinks.
  for (auto at = rest.find("http://www.w3.org/2000/svg"); at != std::string::npos; at = rest.find("http://www.w3.org/2000/svg"))
    rest.erase(at, 26);
  // The bare double slash also catches an address written without a scheme. The page is printed on
  // failure so that the offending text can be found.
  EXPECT_FALSE(Has(rest, "http:") || Has(rest, "https:") || Has(rest, "//")) << rest;
  EXPECT_TRUE(Has(page, "<svg class=\"chart\""));
}

TEST(HtmlPage, IntervalsLimitsAndRates) {
  RunResults results = TwoTestResults();
  results.intervals_reported = true;
  IntervalResult interval;
  interval.name = "RoundTrip";
  // The counts agree with each other: the two histogram bins hold 2 and 1 records, and the single
  // slot over the run holds all 3.
  interval.records = interval.valid = 3;
  interval.percentiles_ms = {{"p50", 1.0}, {"p99", 3.0}};
  interval.histogram = {{1.0, 2.0, 2}, {2.0, 3.0, 1}};
  interval.over_run = {{0.0, 1.0, 3, 2.0, 3.0}};
  results.intervals.push_back(interval);
  results.limits.push_back({"RoundTrip", "p99", 2.0, 3.0, true, "E+++ Interval Name=RoundTrip p99=3.0 ms exceeds the limit 2 ms."});
  results.rates_used = true;
  // 700 seconds is more than the 600 points a chart shows, which forces the averaging that the
  // last check looks for. The last value of each entry cycles through 100, 99 and 98.
  for (int s = 0; s < 700; ++s) results.rate_seconds.push_back({static_cast<double>(s), 100, 100 - s % 3});
  const std::string page = HtmlPage(results);
  ASSERT_EQ(XmlProblem(Body(page)), "");
  // The measured value is shown with three decimals, the limit in its shortest form, so 3.0
  // against 2.0 reads as 3.000 and 2.
  EXPECT_TRUE(Has(page, "<tr class=\"bad\"><td>RoundTrip</td><td>p99</td><td>3.000</td><td>2</td><td>breached</td></tr>"));
  EXPECT_TRUE(Has(page, "<tr><td>p99 (ms)</td><td>3.000</td></tr>"));
  EXPECT_TRUE(Has(page, "Latency histogram: RoundTrip"));
  EXPECT_TRUE(Has(page, "Latency over the run: RoundTrip"));
  EXPECT_TRUE(Has(page, "<section id=\"rates\">"));
  EXPECT_TRUE(Has(page, "700 seconds, averaged into 600 points."));
}

TEST(HtmlPage, EmptyRunAndCutLists) {
  RunResults results;
  // No message is kept but five are counted as dropped, so the note must give 0 shown out of a
  // total of 5.
  results.messages_dropped = 5;
  std::string page = HtmlPage(results);
  ASSERT_EQ(XmlProblem(Body(page)), "");
  EXPECT_TRUE(Has(page, "<title>KorvaneS results: KorvaneS run</title>"));
  EXPECT_TRUE(Has(page, "No test ran."));
  EXPECT_TRUE(Has(page, "The page shows the first 0 messages of 5"));

  // The same results are used again with a start-up failure added, so the verdict must come from
  // that failure even though no test ran.
  results.startup_failure = "PrepareTests";
  results.startup_exit_code = 244;
  page = HtmlPage(results);
  EXPECT_TRUE(Has(page, ">START-UP FAILED</span>"));
  EXPECT_TRUE(Has(page, "start-up phase PrepareTests (exit status 244)"));
}

}  // namespace
}  // namespace korvane
