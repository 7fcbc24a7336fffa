// Times and figures of the result files. Tested through junit_report_test.cc and html_report_test.cc.
#include "harness/results/result_times.h"

#include <cstdio>

#include "harness/core/clock.h"
#include "harness/results/run_results.h"

namespace korvane {

// Turns counter readings, calendar times and doubles into the figures that the result files print,
// keeping no state of its own.
double TestSeconds(const RunResults& results, const TestResult& test) {
  // Also guards the division. With 1000 counts a second, readings 0 and 1500 give 1.5 seconds.
  if (test.end_counter <= test.start_counter || results.counter_frequency <= 0) return 0.0;
  return static_cast<double>(test.end_counter - test.start_counter) / static_cast<double>(results.counter_frequency);
}

std::string LocalDateTime(std::time_t when, const char* format) {
  return FormatLocalTime(SystemClock(), when, format);
}

std::string FixedDecimals(double value, int decimals) {
  char text[64];
  // snprintf cuts text longer than 63 characters instead of overrunning the buffer.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace korvane
