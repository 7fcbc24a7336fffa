// For fuzz targets of the harness: an MCB whose log and console go to /dev/null, with one test, and
// the check that ends the run at once when an outcome is not one of the defined ones.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "harness/core/mcb.h"
#include "harness/core/test_info_blk.h"
#include "harness/log/console.h"

namespace korvane {

/// Names the failed check on standard error before the run ends, so the fuzzer's report shows it.
inline void FuzzCheck(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "check failed at %s:%d\n", file, line);
  std::abort();
}

class QuietRun {
 public:
  QuietRun() {
    SetConsoleStream(NullStream());  // messages would flood the fuzzer's output
    mcb.control = std::make_unique<ControlInfoBlk>();
    mcb.control->log_stream.reset(NullStream());
    test.number = 1;
  }
  ~QuietRun() { mcb.control->log_stream.release(); }  // the shared null stream stays open
  QuietRun(const QuietRun&) = delete;
  QuietRun& operator=(const QuietRun&) = delete;

  MCB mcb;
  TestInfoBlk test;

 private:
  static std::FILE* NullStream() {
    static std::FILE* null = std::fopen("/dev/null", "w");
    return null;
  }
};

}  // namespace korvane
