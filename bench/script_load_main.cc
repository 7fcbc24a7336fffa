// script_load: how fast a large script loads, parses and is prepared for the run.
//
// Generates a script of 10,000 tests with 10 commands each (100,000 commands), writes it to a
// temporary folder (also the queue manager's data root) and times, in the same run and on the same
// text:
//   - expat alone: one XML_Parse of the compacted text with handlers that do nothing;
//   - KorvaneS: the start-up phases from InitCBs up to and including PrepareTests (load, compact,
//     parse, resolve, prepare), with the log and report suppressed and the console discarded.
// Each is run several times and the best time is kept. Prints the time per command of both and
// their ratio, and whether the whole start-up stays under the one-second target. Always exits 0
// unless the script cannot be prepared at all.
//
// Usage: script_load [tests] [commands per test] [repetitions]
#include <expat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/core/mcb.h"
#include "harness/driver/driver.h"
#include "harness/driver/phases.h"
#include "harness/log/console.h"
#include "large_script.h"

namespace {

using Clock = std::chrono::steady_clock;

// expat with handlers that do nothing: the floor under any parser built on it.
void StartElement(void*, const XML_Char*, const XML_Char**) {}
void EndElement(void*, const XML_Char*) {}
void CharacterData(void*, const XML_Char*, int) {}

bool ParseWithExpatAlone(const std::vector<char>& text, std::size_t length) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (parser == nullptr) return false;
  XML_SetElementHandler(parser, StartElement, EndElement);
  XML_SetCharacterDataHandler(parser, CharacterData);
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(length), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

// The start-up phases up to PrepareTests on a fresh MCB; the run's end is outside the timing.
bool PrepareScript(const std::string& path, double& seconds) {
  korvane::MCB mcb;
  const auto start = Clock::now();
  const bool ok = bench::RunStartupPhases(mcb, path);
  seconds = std::chrono::duration<double>(Clock::now() - start).count();
  korvane::EndRun(mcb);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int tests = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int per_test = argc > 2 ? std::atoi(argv[2]) : 10;
  const int repetitions = argc > 3 ? std::atoi(argv[3]) : 5;
  if (tests <= 0 || per_test <= 0 || repetitions <= 0) {
    std::fprintf(stderr, "usage: script_load [tests] [commands per test] [repetitions]\n");
    return 2;
  }
  const long commands = static_cast<long>(tests) * per_test;

  const std::string text = bench::GenerateLargeScript(tests, per_test);
  const bench::ScratchFolder scratch("script_load_");  // the data root of the queue manager too
  const std::filesystem::path path = scratch.path() / "script.xml";
  std::ofstream(path, std::ios::binary) << text;

  // The console would get the start banner and every report line; discard it while timing.
  std::FILE* sink = std::fopen("/dev/null", "w");
  std::FILE* previous = korvane::SetConsoleStream(sink);

  double best_harness = 1e30;
  bool prepared = true;
  for (int r = 0; r < repetitions && prepared; ++r) {
    double seconds = 0;
    prepared = PrepareScript(path.string(), seconds);
    if (seconds < best_harness) best_harness = seconds;
  }

  // expat on the same text as the harness parses it: compacted, as LoadXMLFile leaves it.
  korvane::MCB mcb;
  std::vector<char> compacted;
  std::int32_t length = 0;
  korvane::LoadXMLFile(mcb, path.string(), compacted, length, false);
  korvane::SetConsoleStream(previous == stdout ? nullptr : previous);
  std::fclose(sink);

  double best_expat = 1e30;
  bool parsed = true;
  for (int r = 0; r < repetitions; ++r) {
    const auto start = Clock::now();
    parsed = ParseWithExpatAlone(compacted, static_cast<std::size_t>(length)) && parsed;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds < best_expat) best_expat = seconds;
  }

  if (!prepared || !parsed) {
    std::fprintf(stderr, "script_load: the generated script could not be %s\n",
                 prepared ? "parsed by expat" : "prepared");
    return 1;
  }
  const double harness_ns = best_harness * 1e9 / static_cast<double>(commands);
  const double expat_ns = best_expat * 1e9 / static_cast<double>(commands);
  std::printf("script: %d tests, %ld commands, %zu bytes (%d compacted)\n", tests, commands, text.size(),
              length);
  std::printf("KorvaneS load+parse+prepare: %.3f s, %.1f ns per command (best of %d)\n", best_harness,
              harness_ns, repetitions);
  std::printf("expat alone:                 %.3f s, %.1f ns per command (best of %d)\n", best_expat,
              expat_ns, repetitions);
  std::printf("ratio KorvaneS / expat: %.2f\n", harness_ns / expat_ns);
  std::printf("target under 1 s: %s\n", best_harness < 1.0 ? "met" : "NOT met");
  return 0;
}
