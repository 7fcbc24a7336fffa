#include "harness/driver/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/core/build_info.h"
#include "harness/core/mcb.h"
#include "harness/driver/exit_codes.h"
#include "harness/log/console_capture.h"

namespace korvane {
namespace {

TEST(DriverTest, PhasesInOrderWithTheirExitCodes) {
  const std::vector<std::pair<std::string, int>> expected = {
      {"InitCBs", 254},        {"LoadXMLFile", 253},          {"ParseScriptFile", 252},
      {"ResolveCIBVars", 251}, {"OpenLogFile", 250},          {"OpenReportFile", 249},
      {"OpenUserLogFile", 248}, {"OpenResources", 247},       {"LoadAndParseMsgSetFiles", 246},
      {"PrepareMsgSets", 245}, {"PrepareTests", 244},
  };
  auto phases = StartupPhases();
  ASSERT_EQ(phases.size(), expected.size());
  for (std::size_t i = 0; i < phases.size(); ++i) {
    EXPECT_EQ(phases[i].name, expected[i].first);
    EXPECT_EQ(phases[i].exit_code, expected[i].second) << expected[i].first;
  }
}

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

TEST(DriverTest, EveryCountedCommandAddsItsFailures) {
  MCB mcb;
  for (int i = 0; i < kCountedCommands; ++i) mcb.commands.counts[i].failed = 1;
  EXPECT_EQ(CompletedRunExitCode(mcb), 5);
}

}  // namespace
}  // namespace korvane
