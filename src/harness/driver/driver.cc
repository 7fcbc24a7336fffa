// The start-up sequence and the exit status.
#include "harness/driver/driver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "harness/core/alloc_failure.h"
#include "harness/core/build_info.h"
#include "harness/core/mcb.h"
#include "harness/driver/exit_codes.h"
#include "harness/driver/phases.h"
#include "harness/log/catalogue.h"
#include "harness/log/console.h"
#include "harness/log/logged_errors.h"
#include "harness/mq/open_resources.h"
#include "harness/results/results_recorder.h"
#include "harness/script/reference_check.h"

namespace korvane {
namespace {

int RunInitCBs(MCB& mcb, int argc, const char* const* argv) { return InitCBs(mcb, argc, argv); }
int RunLoadXMLFile(MCB& mcb, int, const char* const*) {
  return LoadXMLFile(mcb, mcb.script_file_name, mcb.script_text, mcb.script_length, true);
}
template <int (*Phase)(MCB&)>
int RunPlain(MCB& mcb, int, const char* const*) {
  return Phase(mcb);
}

constexpr std::array<StartupPhase, 11> kPhases = {{
    {"InitCBs", RunInitCBs, kExitInitCBs},
    {"LoadXMLFile", RunLoadXMLFile, kExitLoadXMLFile},
    {"ParseScriptFile", RunPlain<ParseScriptFile>, kExitParseScriptFile},
    {"ResolveCIBVars", RunPlain<ResolveCIBVars>, kExitResolveCIBVars},
    {"OpenLogFile", RunPlain<OpenLogFile>, kExitOpenLogFile},
    {"OpenReportFile", RunPlain<OpenReportFile>, kExitOpenReportFile},
    {"OpenUserLogFile", RunPlain<OpenUserLogFile>, kExitOpenUserLogFile},
    {"OpenResources", RunPlain<OpenResources>, kExitOpenResources},
    {"LoadAndParseMsgSetFiles", RunPlain<LoadAndParseMsgSetFiles>, kExitLoadAndParseMsgSetFiles},
    {"PrepareMsgSets", RunPlain<PrepareMsgSets>, kExitPrepareMsgSets},
    {"PrepareTests", RunPlain<PrepareTests>, kExitPrepareTests},
}};

// A script check: the phases that read and prepare the script and its message sets, without the
// files of a run, without connecting and without running a test.
constexpr std::array<StartupPhase, 8> kCheckPhases = {{
    {"InitCBs", RunInitCBs, kExitInitCBs},
    {"LoadXMLFile", RunLoadXMLFile, kExitLoadXMLFile},
    {"ParseScriptFile", RunPlain<ParseScriptFile>, kExitParseScriptFile},
    {"ResolveCIBVars", RunPlain<ResolveCIBVars>, kExitResolveCIBVars},
    {"OpenResources", RunPlain<DefineDefaultConnection>, kExitOpenResources},
    {"LoadAndParseMsgSetFiles", RunPlain<LoadAndParseMsgSetFiles>, kExitLoadAndParseMsgSetFiles},
    {"PrepareMsgSets", RunPlain<PrepareMsgSets>, kExitPrepareMsgSets},
    {"PrepareTests", RunPlain<PrepareTests>, kExitPrepareTests},
}};

std::string VersionLine() {
  return std::string("KorvaneS ") + kVersion + " Compiled on " + BuildDate() + " at " + BuildTime() + "\n";
}

void WriteHelp() {
  WriteConsole(VersionLine());
  WriteConsole(
      "Usage: KorvaneS <ScriptFile> [parameter ...]\n"
      "       KorvaneS --check <ScriptFile> [parameter ...]\n"
      "       KorvaneS --help | --version\n"
      "\n"
      "Runs the tests of an XML script and writes its log, report and user log as the script's\n"
      "Control section names them. The parameters are the script's %1%, %2%, ... %n%.\n"
      "\n"
      "  --check    loads, parses and prepares the script and its message sets, without connecting to\n"
      "             a queue manager, opening the log, report or result files, or running a test, and\n"
      "             looks for variable references that nothing defines; every problem found is\n"
      "             written to the console with its line and column\n"
      "  --help     this text\n"
      "  --version  the version and the build date\n"
      "\n"
      "A script whose name starts with \"--\" is named with its folder: KorvaneS ./--help\n"
      "\n"
      "Exit status: the number of failed and incomplete tests and failed commands (at most 243); 255 no\n"
      "script named; 254 to 244 the start-up phase that failed (253 script not loaded, 252 not parsed,\n"
      "250 to 248 the log, report or user log not opened, 247 no connection, 246 and 245 message sets,\n"
      "244 test preparation); --check exits 0 when it found no problem, else the code of the phase\n"
      "that failed or the number of undefined variable references.\n");
}

void WriteUsage() {
  // The usage text goes through the console stream so tests can read it; "%%" in the format
  // prints one percent sign.
  char line[256];
  std::snprintf(line, sizeof line, "KorvaneS %s Compiled on %s at %s\n", kVersion, BuildDate(), BuildTime());
  WriteConsole(line);
  WriteConsole("Usage: KorvaneS <ScriptFile> %1% %2% ... %n%\n");
}

// Runs one step of the run so that nothing escapes it: memory running out is reported as E003
// tagged with the step's name, anything else as a failure of the step.
template <class Step>
int Guarded(MCB& mcb, std::string_view name, Step step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    ReportAllocFailure(mcb, 0, name, __LINE__, __FILE__, AllocReport::kConsole);
  } catch (const std::exception&) {
    mcb.Fail();
  }
  return -1;
}

}  // namespace

std::span<const StartupPhase> StartupPhases() { return kPhases; }

int CompletedRunExitCode(const MCB& mcb) {
  std::int64_t failures = static_cast<std::int64_t>(mcb.tests_failed) + mcb.tests_incomplete +
                          mcb.commands.FailedTotal() + mcb.limit_breaches;
  return static_cast<int>(std::clamp<std::int64_t>(failures, 0, kMaxFailureExit));
}

namespace {

// Runs the phases in order until one fails. A run records its start-up in the result files; a
// check keeps no results, so it writes no JUnit or HTML file.
int RunPhases(MCB& mcb, std::span<const StartupPhase> phases, int argc, const char* const* argv,
              bool record_results) {
  for (const StartupPhase& phase : phases) {
    LoggedErrors logged;  // what the phase writes to the log about its failure, for the console
    const int result = Guarded(mcb, phase.name, [&] { return phase.run(mcb, argc, argv); });
    FlushLogFiles(mcb);
    if (result == -1) {
      ConsoleMsg(153, phase.name);
      WriteConsole(logged.Text());
      mcb.Fail();  // a report that is open ends with E032
      if (record_results) {
        StartResultsIfAsked(mcb);
        RecordStartupFailure(mcb, phase.name, phase.exit_code);
      }
      return phase.exit_code;
    }
    if (record_results) StartResultsIfAsked(mcb);
  }
  return 0;
}

// The check phases that read the script; the references are checked after them.
constexpr std::size_t kCheckReadPhases = 3;

// KorvaneS --check: the check phases and the variable references. The failed phase's exit code;
// else the number of undefined references (at most 243); 0 when nothing was found.
int CheckScript(MCB& mcb, int argc, const char* const* argv) {
  if (argc < 2) {
    WriteUsage();
    return kExitUsage;
  }
  mcb.check_only = true;
  const std::span<const StartupPhase> phases(kCheckPhases);
  int failed_phase_code = RunPhases(mcb, phases.first(kCheckReadPhases), argc, argv, false);
  int undefined = 0;
  // Undefined references do not stop the check, and a refused parse does not stop the search for
  // them: it takes the script file as written, read again once for the refusals' places and itself.
  if (failed_phase_code == 0 || failed_phase_code == kExitParseScriptFile) {
    undefined = std::max(0, Guarded(mcb, "CheckReferences", [&] { return ReportUndefinedReferences(mcb); }));
  }
  if (failed_phase_code == 0) failed_phase_code = RunPhases(mcb, phases.subspan(kCheckReadPhases), argc, argv, false);
  const std::string script = "ScriptFile=\"" + mcb.script_file_name + "\" checked: ";
  if (failed_phase_code == 0 && undefined == 0) ConsoleMsg(kInfoDetail, script + "no problem found");
  if (failed_phase_code == 0 && undefined > 0) {
    ConsoleMsg(kErrorDetail, script + std::to_string(undefined) +
                                 (undefined == 1 ? " undefined variable reference" : " undefined variable references"));
  }
  Guarded(mcb, "EndRun", [&] { return EndRun(mcb); });
  if (failed_phase_code != 0) return failed_phase_code;
  return std::min(undefined, kMaxFailureExit);
}

}  // namespace

int RunStartupPhases(MCB& mcb, std::span<const StartupPhase> phases, int argc, const char* const* argv) {
  return RunPhases(mcb, phases, argc, argv, true);
}

int RunKorvaneS(MCB& mcb, int argc, const char* const* argv) {
  if (argc < 2) {
    WriteUsage();
    std::fflush(ConsoleStream());
    return kExitUsage;
  }
  const std::string_view option = argv[1];
  if (option == "--help" || option == "--version") {
    if (option == "--help") WriteHelp();
    else WriteConsole(VersionLine());
    std::fflush(ConsoleStream());
    return 0;
  }
  if (option == "--check" && argc > 2 && (std::string_view(argv[2]) == "--help" || std::string_view(argv[2]) == "--version")) {
    // The options mean the same after --check; a script of that name is ./--help.
    return RunKorvaneS(mcb, argc - 1, argv + 1);
  }
  if (option == "--check") {
    const int code = CheckScript(mcb, argc - 1, argv + 1);
    std::fflush(ConsoleStream());
    return code;
  }
  int failed_phase_code = RunStartupPhases(mcb, kPhases, argc, argv);
  if (failed_phase_code != 0) {
    Guarded(mcb, "EndRun", [&] { return EndRun(mcb); });
    std::fflush(ConsoleStream());
    return failed_phase_code;
  }
  Guarded(mcb, "RunTests", [&] { return RunTests(mcb); });
  Guarded(mcb, "IntervalStats", [&] { return IntervalStats(mcb); });
  Guarded(mcb, "EndRun", [&] { return EndRun(mcb); });
  std::fflush(ConsoleStream());
  return CompletedRunExitCode(mcb);
}

}  // namespace korvane
