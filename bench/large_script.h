// Shared by script_load and test_memory: the generated script of many tests, a scratch folder with a
// data root of its own, and the start-up phases up to PrepareTests.
#ifndef BENCH_LARGE_SCRIPT_H_
#define BENCH_LARGE_SCRIPT_H_

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "harness/core/mcb.h"
#include "harness/driver/driver.h"

namespace bench {

// One test's commands, cycled: data, variables, arithmetic, output, waiting, messaging, comparing.
inline const char* const kLargeScriptCommands[] = {
    "<InlineData><Data>Hello %Count% from the benchmark</Data></InlineData>",
    "<Str Name=\"Greeting\">hello</Str>",
    "<Num Name=\"Count\" Format=\"%05d\">7</Num>",
    "<Add Name=\"Count\">1</Add>",
    "<StdOut>Count is %Count%</StdOut>",
    "<WaitOnTime><IntervalMillis>1</IntervalMillis></WaitOnTime>",
    "<PutMsg><Q>BENCH.IN</Q></PutMsg>",
    "<GetMsg><Q>BENCH.OUT</Q><CmdMaxWait>5</CmdMaxWait></GetMsg>",
    "<Compare><File>expected.txt</File></Compare>",
    "<Extract Name=\"Part\" Pos=\"1\" Len=\"5\"/>",
};

/// A script of `tests` tests with `commands_per_test` commands each, log and report NONE.
inline std::string GenerateLargeScript(int tests, int commands_per_test) {
  constexpr int kinds = sizeof kLargeScriptCommands / sizeof kLargeScriptCommands[0];
  std::string text =
      "<?xml version=\"1.0\"?>\n<Korvane>\n"
      "  <Control>\n"
      "    <TestLog><File>NONE</File></TestLog>\n"
      "    <TestReport><File>NONE</File></TestReport>\n"
      "  </Control>\n"
      "  <Defaults>\n"
      "    <Str Name=\"Dir\">data</Str>\n"
      "    <GetMsg><Buffer>ReplyBuff</Buffer></GetMsg>\n"
      "  </Defaults>\n";
  for (int t = 1; t <= tests; ++t) {
    text += "  <Test Name=\"Test" + std::to_string(t) + "\">\n";
    for (int c = 0; c < commands_per_test; ++c) {
      text += "    ";
      text += kLargeScriptCommands[(t + c) % kinds];
      text += "\n";
    }
    text += "  </Test>\n";
  }
  text += "</Korvane>\n";
  return text;
}

/// A temporary folder, removed with everything in it at the end; its qm/ subfolder is the data root
/// ($KQM_DATA) of this process and of the programs it starts, so that the default one is never used.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_ / "qm");
    ::setenv("KQM_DATA", (path_ / "qm").c_str(), 1);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Runs the start-up phases from InitCBs up to and including PrepareTests on a fresh `mcb` for the
/// script at `path`; false when one fails. The caller ends the run (EndRun).
inline bool RunStartupPhases(korvane::MCB& mcb, const std::string& path) {
  const char* argv[] = {"KorvaneS", path.c_str()};
  for (const korvane::StartupPhase& phase : korvane::StartupPhases()) {
    if (phase.run(mcb, 2, argv) == -1) return false;
  }
  return true;
}

}  // namespace bench

#endif  // BENCH_LARGE_SCRIPT_H_
