// test_memory: how much memory a script costs per test.
//
// Generates the script of script_load (tests of 10 commands each) with 1, 1,000 and 20,000 tests and
// runs the start-up phases on each, from InitCBs up to and including PrepareTests, in a process of
// its own (this program started again with --child): that is the moment a run holds every test of
// its script, parsed and prepared. The peak resident set of that process less the peak of the
// one-test script, over the number of tests beyond the first, is the peak RSS per test. Prints it for
// 1,000 and 20,000 tests with the target (at most 2 KB per test) and whether it is met. Always exits
// 0 unless a script cannot be prepared.
//
// Usage: test_memory [commands per test]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/console.h"
#include "large_script.h"

namespace {

constexpr double kTargetKbPerTest = 2.0;

// The child: the start-up phases on the script at `path`, the console discarded.
int PrepareOnly(const char* path) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  korvane::SetConsoleStream(sink);
  korvane::MCB mcb;
  const bool ok = bench::RunStartupPhases(mcb, path);
  korvane::EndRun(mcb);
  return ok ? 0 : 1;
}

// The peak RSS in KB of a new process that prepares the script at `path`; -1 when it failed.
long PeakRssOfChild(const std::string& path) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const char* args[] = {"test_memory", "--child", path.c_str(), nullptr};
    ::execv("/proc/self/exe", const_cast<char* const*>(args));
    std::_Exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;  // kilobytes on Linux
}

long MeasureScript(const bench::ScratchFolder& scratch, int tests, int per_test) {
  const std::string path = (scratch.path() / ("tests_" + std::to_string(tests) + ".xml")).string();
  std::ofstream(path, std::ios::binary) << bench::GenerateLargeScript(tests, per_test);
  return PeakRssOfChild(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return PrepareOnly(argv[2]);
  const int per_test = argc > 1 ? std::atoi(argv[1]) : 10;
  if (per_test <= 0) {
    std::fprintf(stderr, "usage: test_memory [commands per test]\n");
    return 2;
  }
  const bench::ScratchFolder scratch("test_memory_");  // scripts and the queue manager's data root
  const long base = MeasureScript(scratch, 1, per_test);
  if (base < 0) {
    std::fprintf(stderr, "test_memory: the one-test script could not be prepared\n");
    return 1;
  }
  std::printf("script: tests of %d commands; start-up up to PrepareTests in a process of its own\n", per_test);
  std::printf("peak RSS with 1 test: %ld KB\n", base);
  bool all_prepared = true;
  for (int tests : {1000, 20000}) {
    const long peak = MeasureScript(scratch, tests, per_test);
    if (peak < 0) {
      std::fprintf(stderr, "test_memory: the script of %d tests could not be prepared\n", tests);
      all_prepared = false;
      continue;
    }
    const double per = static_cast<double>(peak - base) / (tests - 1);
    std::printf("peak RSS with %d tests: %ld KB, %.2f KB per test (target at most %.0f KB: %s)\n", tests,
                peak, per, kTargetKbPerTest, per <= kTargetKbPerTest ? "met" : "NOT met");
  }
  return all_prepared ? 0 : 1;
}
