/*
 * Checks the driver's phase table, the exit status it derives from an MCB's counters, the loop
 * that runs the phases, and one complete --check run. The loop tests hand RunStartupPhases small
 * tables of their own; several of those phases append to the shared g_calls, so the order of calls
 * can be compared along with the exit code and the console text. The --check test goes through the
 * real phases on a script in a temporary folder. It therefore touches process-wide state, two
 * environment variables and the object file reader, and puts both back before it ends.
 */
#include "harness/driver/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/core/build_info.h"
#include "harness/core/control_info_blk.h"
#include "harness/core/scoped_temp_dir.h"
#include "harness/core/mcb.h"
#include "harness/driver/exit_codes.h"
#include "harness/log/catalogue.h"
#include "harness/log/console_capture.h"
#include "harness/values/find_or_create.h"

namespace korvane {
namespace {

// The codes are written as numbers and not as the kExit constants, so renumbering a constant or
// moving a row of the table fails here.
TEST(DriverTest, PhasesInOrderWithTheirExitCodes) {
  const std::vector<std::pair<std::string, int>> expected = {
      {"InitCBs", 254},        {"LoadXMLFile", 253},          {"ParseScriptFile", 252},
      {"ResolveCIBVars", 251}, {"OpenLogFile", 250},          {"OpenReportFile", 249},
      {"OpenUserLogFile", 248}, {"OpenResources", 247},       {"LoadAndParseMsgSetFiles", 246},
      {"PrepareMsgSets", 245}, {"PrepareTests", 244},
  };
  auto phases = StartupPhases();
  // The size has to match before the loop, which indexes `expected` by the position in `phases`.
  ASSERT_EQ(phases.size(), expected.size());
  for (std::size_t i = 0; i < phases.size(); ++i) {
    EXPECT_EQ(phases[i].name, expected[i].first);
    EXPECT_EQ(phases[i].exit_code, expected[i].second) << expected[i].first;
  }
}

// Both counts take the early return for argc below 2, before argv[1] is read and before a phase
// runs. That is why the start banner of InitCBs is absent and the failure flag stays clear.
TEST(DriverTest, UsageWithoutAScriptName) {
  for (int argc : {0, 1}) {
    ConsoleCapture console;
    MCB mcb;
    const char* argv[] = {"KorvaneS", nullptr};
    EXPECT_EQ(RunKorvaneS(mcb, argc, argv), kExitUsage);
    EXPECT_EQ(console.Text(), std::string("KorvaneS V1.3.0 Compiled on ") + BuildDate() + " at " + BuildTime() +
                                  "\nUsage: KorvaneS <ScriptFile> %1% %2% ... %n%\n");
    EXPECT_FALSE(mcb.Failed());
  }
}

// Each row sets the counters directly and runs no phase. The row 200 + 40 + 3 lands exactly on the
// cap. The last row adds up to 4000000010, which does not fit in 32 bits; it gives 243 because the
// sum is widened to 64 bits before the first addition and clamped afterwards.
TEST(DriverTest, CompletedRunCountsFailuresUpTo243) {
  struct Row {
    std::int32_t failed_tests;
    std::int32_t incomplete_tests;
    std::int32_t failed_compare;
    std::int32_t failed_get_msg;
    int exit_code;
  };
  const Row rows[] = {
      {0, 0, 0, 0, 0}, {2, 0, 1, 0, 3}, {0, 1, 0, 0, 1}, {1, 1, 1, 1, 4},
      {200, 40, 3, 0, 243}, {243, 0, 0, 0, 243}, {2000000000, 2000000000, 5, 5, 243},
  };
  for (const Row& row : rows) {
    MCB mcb;
    mcb.tests_failed = row.failed_tests;
    mcb.tests_incomplete = row.incomplete_tests;
    mcb.commands[CountedCommand::kCompare].failed = row.failed_compare;
    mcb.commands[CountedCommand::kGetMsg].failed = row.failed_get_msg;
    mcb.tests_successful = 7;  // successes do not count
    mcb.commands[CountedCommand::kPutMsg].successful = 9;
    EXPECT_EQ(CompletedRunExitCode(mcb), row.exit_code);
  }
}

// One failure per counted command gives 5, so a command added to the count, or left out of
// FailedTotal, changes the result.
TEST(DriverTest, EveryCountedCommandAddsItsFailures) {
  MCB mcb;
  for (int i = 0; i < kCountedCommands; ++i) mcb.commands.counts[i].failed = 1;
  EXPECT_EQ(CompletedRunExitCode(mcb), 5);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// Phases that record the order in which they ran.
std::vector<std::string> g_calls;
// StartupPhase::run is a plain function pointer that cannot carry captured state, so these phases
// report through the global g_calls.
int Succeeds(MCB&, int, const char* const*) { g_calls.push_back("ok"); return 0; }
int ReturnsOne(MCB&, int, const char* const*) { g_calls.push_back("one"); return 1; }  // only -1 fails
int Fails(MCB&, int, const char* const*) { g_calls.push_back("fail"); return -1; }
// The call is recorded before the throw, so g_calls shows that the phase was entered even though
// it never returns.
int RunsOutOfMemory(MCB&, int, const char* const*) { g_calls.push_back("oom"); throw std::bad_alloc(); }
int Throws(MCB&, int, const char* const*) { g_calls.push_back("throw"); throw std::runtime_error("x"); }

// The MCB here has not been through InitCBs, so a test that needs a control block or an open log
// makes its own.
class StartupPhasesTest : public ::testing::Test {
 protected:
  // g_calls outlives each test object; without this, the calls of an earlier test would show up in
  // the next comparison.
  void SetUp() override { g_calls.clear(); }
  MCB mcb;
  ConsoleCapture console;
  const char* argv[2] = {"KorvaneS", "s.xml"};
};

// A result of 1 does not end the loop, since it compares with -1 alone. The loop writes nothing of
// its own on success, hence the empty console.
TEST_F(StartupPhasesTest, AllSucceed) {
  const StartupPhase phases[] = {{"First", Succeeds, 254}, {"Second", ReturnsOne, 253}, {"Third", Succeeds, 252}};
  EXPECT_EQ(RunStartupPhases(mcb, phases, 2, argv), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"ok", "one", "ok"}));
  EXPECT_FALSE(mcb.Failed());
  EXPECT_EQ(console.Text(), "");
}

// The 252 comes from the failing row of the table, not from the phase, which returned -1. Nothing
// was logged during the phase, so E153 stands alone.
TEST_F(StartupPhasesTest, FirstFailureStopsTheRunWithItsCode) {
  const StartupPhase phases[] = {{"First", Succeeds, 254}, {"ParseScriptFile", Fails, 252}, {"Third", Succeeds, 251}};
  EXPECT_EQ(RunStartupPhases(mcb, phases, 2, argv), 252);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"ok", "fail"}));
  EXPECT_TRUE(mcb.Failed());  // so that an open report ends with E032
  EXPECT_EQ(console.Text(), "E153 Fatal error during initialisation. Routine=ParseScriptFile.\n");
}

// Guarded turns both exceptions into -1, but only std::bad_alloc gets a message of its own: E003
// with size 0 and the phase's name as its tag.
TEST_F(StartupPhasesTest, AnExceptionIsAFailedPhase) {
  const StartupPhase oom[] = {{"OpenResources", RunsOutOfMemory, 247}, {"Later", Succeeds, 246}};
  EXPECT_EQ(RunStartupPhases(mcb, oom, 2, argv), 247);
  std::string text = console.Text();
  // A match at position 0 also proves the order: E003 is written while the exception is handled,
  // E153 after the phase has counted as failed.
  EXPECT_EQ(text.rfind("E003 Call to malloc() to allocate 0 bytes for the OpenResources failed.", 0), 0u) << text;
  EXPECT_NE(text.find("E153 Fatal error during initialisation. Routine=OpenResources.\n"), std::string::npos);

  // A fresh MCB is needed because the first one already has its failure flag set, which would make
  // the check below pass by itself.
  MCB other;
  const StartupPhase throws[] = {{"PrepareTests", Throws, 244}};
  EXPECT_EQ(RunStartupPhases(other, throws, 2, argv), 244);
  EXPECT_TRUE(other.Failed());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"oom", "throw"}));
}

int LogsItsCause(MCB& mcb, int, const char* const*) {
  LogMsg(mcb, 155, "Amount", "Packed");
  LogMsg(mcb, kErrorDetail, "Valid types are Char");
  LogMsg(mcb, 135, "fine.xml");  // information stays in the log
  LogMsg(mcb, 138, "records.xml");
  return -1;
}

// The loop makes a new LoggedErrors for each phase, so only lines logged during the failing phase
// are repeated on the console. Of its four messages three appear, in the order they were logged.
TEST_F(StartupPhasesTest, TheErrorsThatTheFailedPhaseLoggedFollowE153) {
  ScopedTempDir dir;
  mcb.control = std::make_unique<ControlInfoBlk>();
  mcb.control->log_stream.reset(std::fopen(dir.File("run.log").c_str(), "w+"));
  const StartupPhase phases[] = {{"Earlier", [](MCB& m, int, const char* const*) {
                                    LogMsg(m, 138, "earlier.xml");  // a phase that succeeded: not repeated
                                    return 0;
                                  }, 247},
                                 {"LoadAndParseMsgSetFiles", LogsItsCause, 246}};
  EXPECT_EQ(RunStartupPhases(mcb, phases, 2, argv), 246);
  EXPECT_EQ(console.Text(),
            "E153 Fatal error during initialisation. Routine=LoadAndParseMsgSetFiles.\n"
            "E155 Unknown type in definition <Element Name=\"Amount\" Type=\"Packed\"...>\n"
            "E+++   Valid types are Char.\n"
            "E138 Parse of MsgSet File=\"records.xml\" failed.\n");
}

// Of the 105 lines, numbers 0 to 99 are repeated on the console and the remaining 105 - 100 = 5
// are only counted in the closing line.
TEST_F(StartupPhasesTest, TheErrorsKeptForTheConsoleAreBounded) {
  ScopedTempDir dir;
  mcb.control = std::make_unique<ControlInfoBlk>();
  mcb.control->log_stream.reset(std::fopen(dir.File("run.log").c_str(), "w+"));
  const StartupPhase phases[] = {{"PrepareTests", [](MCB& m, int, const char* const*) {
                                    for (int i = 0; i < 105; ++i) LogMsg(m, kErrorDetail, "line " + std::to_string(i));
                                    return -1;
                                  }, 244}};
  EXPECT_EQ(RunStartupPhases(mcb, phases, 2, argv), 244);
  const std::string text = console.Text();
  EXPECT_NE(text.find("E+++   line 99.\n"), std::string::npos);
  EXPECT_EQ(text.find("line 100"), std::string::npos);
  EXPECT_TRUE(text.ends_with("E+++   5 further error lines are in the log.\n")) << text;
}

// --check reads and prepares the script but writes no log, report or result file and connects to
// nothing; a script named like an option is reached through its folder.
TEST(DriverCheckTest, WritesNoFilesAndReachesAScriptNamedLikeAnOption) {
  ScopedTempDir dir;
  // This name is for the environment variable; the Control section below names a different JUnit
  // file, so both ways of asking for results are covered.
  const std::string junit = dir.File("env.junit.xml");
  const std::string script = dir.Write("--help",
      "<Korvane><Control><TestLog><File>" + dir.File("run.log") + "</File></TestLog>"
      "<TestJUnit><File>" + dir.File("script.junit.xml") + "</File></TestJUnit>"
      "<TestHtml><File>" + dir.File("script.html") + "</File></TestHtml></Control>"
      "<Test Name=\"T\"><Str Name=\"x\">a</Str><StdOut>%x% %y%</StdOut></Test></Korvane>");
  ::setenv("KORVANE_JUNIT", junit.c_str(), 1);
  ::setenv("KORVANE_HTML", dir.File("env.html").c_str(), 1);
  ConsoleCapture console;
  MCB mcb;
  // Written with its folder, the name no longer equals "--help", which RunKorvaneS would otherwise
  // take as the option after --check.
  const std::string dotted = dir.File("./--help");
  const char* argv[] = {"KorvaneS", "--check", dotted.c_str(), nullptr};
  // The status 1 is the number of undefined references: the test defines x but not y. This is an
  // EXPECT and not an ASSERT so that the cleanup below still runs when the status is wrong.
  EXPECT_EQ(RunKorvaneS(mcb, 3, argv), 1);
  ::unsetenv("KORVANE_JUNIT");
  ::unsetenv("KORVANE_HTML");
  SetObjectFileReader({});  // the run installed the file reader; other tests expect none
  const std::string text = console.Text();
  // The column is left open because the script is a single line that contains the temporary
  // folder's paths, so its value shifts with their length.
  EXPECT_NE(text.find("E046 Test Num=001     Variable Name=\"y\" not defined. Trying to resolve=%x% %y%.\n"
                      "E+++   At line 1 column "), std::string::npos) << text;
  // This summary is written only when no phase failed, so it also shows that the undefined
  // reference did not stop the later check phases.
  EXPECT_NE(text.find("checked: 1 undefined variable reference.\n"), std::string::npos) << text;
  for (const char* name : {"run.log", "script.junit.xml", "script.html", "env.junit.xml", "env.html"}) {
    EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
  }
}

}  // namespace
}  // namespace korvane
