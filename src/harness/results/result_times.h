// Times and figures as the result files write them: a test's duration, local calendar times and
// fixed-point numbers, one form for the JUnit XML and the HTML page alike.
#pragma once

#include <ctime>
#include <string>

namespace korvane {

struct RunResults;
struct TestResult;

/// Seconds from the test's first step to its end on the run's counter; 0 when it has not ended.
double TestSeconds(const RunResults& results, const TestResult& test);

/// `when` in local time through strftime's `format`, e.g. "%Y-%m-%dT%H:%M:%S".
std::string LocalDateTime(std::time_t when, const char* format);

/// `value` with `decimals` digits after the point.
std::string FixedDecimals(double value, int decimals);

}  // namespace korvane
