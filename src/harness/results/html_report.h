// The HTML result page of a run: one self-contained file (inline style and SVG, no script, nothing
// fetched) that opens from disk in any current browser. It shows the totals; the latency limits; per
// test its status, duration, commands (runs, failures, times), E lines, the messages it put and got
// (queue, the MQMD fields that differ from the default, RFH2 folders, data as text and hex, cut at the
// TestHtml DataLimit) and its Compare mismatches, with its log lines folded away; per interval its
// statistics with percentiles, a latency histogram and latency over the run; the message rates per
// second against their target. Lists are bounded (run_results.h) and the page says what it left out.
#pragma once

#include <string>

namespace korvane {

struct RunResults;

/// The whole page.
std::string HtmlPage(const RunResults& results);

}  // namespace korvane
