/*
 * Runs the three opening phases against real files in a temporary directory and compares what
 * reaches the files and the console. The fixture sets the clock and the run's start time to
 * 09:41:07, which makes the stamped lines predictable. Its ReadFile writes out the buffered log
 * and report before reading, so lines still held in memory are seen too. The cases cover banner
 * and announcements, suppression, path building, append or replace, and failure to open.
 */
#include "harness/log/log_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/log/log_test_fixture.h"

namespace korvane {
namespace {

using LogFilesTest = LogTest;

TEST_F(LogFilesTest, LogOpensWithBannerAndAnnouncesItself) {
  control().log_file = "run.log";
  control().log_dir = dir_;
  ASSERT_EQ(OpenLogFile(mcb_), 0);
  std::string path = PathOf("run.log");
  // The banner comes before the announcement in the file. The console gets the announcement alone,
  // without a time.
  EXPECT_EQ(ReadFile(path), BannerLine() + "09:41:07 I028 Korvane TestLog.File=\"" + path + "\" opened.\n");
  EXPECT_EQ(console_.Text(), "I028 Korvane TestLog.File=\"" + path + "\" opened.\n");
  EXPECT_FALSE(mcb_.Failed());
}

TEST_F(LogFilesTest, ReportOpensWithBannerAndAnnouncesItselfInAllThree) {
  control().log_file = "run.log";
  control().log_dir = dir_;
  control().report_file = "run.rpt";
  control().report_dir = dir_;
  // The log goes first: the report's I030 is also sent to the log, which must be open by then to
  // take it.
  ASSERT_EQ(OpenLogFile(mcb_), 0);
  ASSERT_EQ(OpenReportFile(mcb_), 0);
  std::string path = PathOf("run.rpt");
  std::string opened = "I030 Korvane TestReport.File=\"" + path + "\" opened.\n";
  EXPECT_EQ(ReadFile(path), BannerLine() + "09:41:07 " + opened);
  EXPECT_TRUE(ReadFile(PathOf("run.log")).ends_with("\n09:41:07 " + opened));
  EXPECT_TRUE(console_.Text().ends_with("opened.\n" + opened));
}

TEST_F(LogFilesTest, UserLogOpensWithBannerAndAnnouncesItselfOnConsoleAndLog) {
  control().log_file = "run.log";
  control().log_dir = dir_;
  control().user_log_file = "user.log";
  control().user_log_dir = dir_;
  ASSERT_EQ(OpenLogFile(mcb_), 0);
  ASSERT_EQ(OpenUserLogFile(mcb_), 0);
  std::string path = PathOf("user.log");
  std::string opened = "I158 Korvane TestUserLog.File=\"" + path + "\" opened.\n";
  // The banner is the whole content, because this phase sends I158 to the console and the log but
  // not to the file it opened.
  EXPECT_EQ(ReadFile(path), BannerLine());
  EXPECT_TRUE(ReadFile(PathOf("run.log")).ends_with("\n09:41:07 " + opened));
  EXPECT_TRUE(console_.Text().ends_with(opened));
}

TEST_F(LogFilesTest, NoneSuppressesTheFileAndTheFallbacksApply) {
  control().log_file = "NONE";
  control().log_dir = dir_;
  control().report_file = "NONE";
  control().user_log_file = "NONE";
  control().user_log_dir = dir_;
  EXPECT_EQ(OpenLogFile(mcb_), 0);
  EXPECT_EQ(OpenReportFile(mcb_), 0);
  EXPECT_EQ(OpenUserLogFile(mcb_), 0);
  EXPECT_EQ(control().log_stream, nullptr);
  EXPECT_EQ(control().report_stream, nullptr);
  EXPECT_EQ(control().user_log_stream, nullptr);
  EXPECT_FALSE(std::filesystem::exists(PathOf("NONE")));
  LogMsg(mcb_, 999, "not shown");
  LogMsg(mcb_, 997, "shown");
  ReportMsg(mcb_, 999, "report line");
  EXPECT_EQ(console_.Text(),
            "I027 Logging suppressed TestLog.File=NONE specified.\n"
            "I238 Reporting suppressed TestReport.File=NONE specified.\n"
            "I157 Logging suppressed TestUserLog.File=NONE specified.\n"
            "E+++   shown.\n"
            "I+++   report line.\n");
  EXPECT_FALSE(mcb_.Failed());
}

TEST_F(LogFilesTest, MissingNamesAreSuppressedOrAbsent) {
  // Log and report without a name count as "NONE"; a user log without a name is simply not there.
  control().user_log_dir = dir_;
  EXPECT_EQ(OpenLogFile(mcb_), 0);
  EXPECT_EQ(OpenReportFile(mcb_), 0);
  EXPECT_EQ(OpenUserLogFile(mcb_), 0);
  // An empty name leaves the phase before suppression is considered, just as an absent one does,
  // so I157 is not written.
  control().user_log_file = "";
  EXPECT_EQ(OpenUserLogFile(mcb_), 0);
  EXPECT_EQ(console_.Text(),
            "I027 Logging suppressed TestLog.File=NONE specified.\n"
            "I238 Reporting suppressed TestReport.File=NONE specified.\n");
  EXPECT_EQ(control().user_log_stream, nullptr);
}

TEST_F(LogFilesTest, LowerCaseNoneIsAnOrdinaryName) {
  control().log_file = "none";
  control().log_dir = dir_;
  ASSERT_EQ(OpenLogFile(mcb_), 0);
  EXPECT_TRUE(std::filesystem::exists(PathOf("none")));
}

TEST_F(LogFilesTest, MissingOrEmptyDirectoryUsesTheNameAlone) {
  struct Case {
    OptText dir;
    const char* file;
  };
  // Absent and empty are different states of the optional directory, and both must leave the name
  // unprefixed.
  const Case cases[] = {{std::nullopt, "a.log"}, {std::string(), "b.log"}};
  for (const auto& c : cases) {
    // An absolute name shows that nothing is put in front of it.
    std::string name = PathOf(c.file);
    control().log_file = name;
    control().log_dir = c.dir;
    control().user_log_file = name + ".user";
    control().user_log_dir = c.dir;
    ASSERT_EQ(OpenLogFile(mcb_), 0) << c.file;
    ASSERT_EQ(OpenUserLogFile(mcb_), 0) << c.file;
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_TRUE(std::filesystem::exists(name + ".user"));
  }
}

TEST_F(LogFilesTest, AppendKeepsEarlierContentOtherwiseItIsReplaced) {
  for (bool append : {true, false}) {
    std::string path = PathOf(append ? "kept.log" : "replaced.log");
    WriteFile(path, "earlier run\n");
    control().log_file = append ? "kept.log" : "replaced.log";
    control().log_dir = dir_;
    control().log_append = append;
    ASSERT_EQ(OpenLogFile(mcb_), 0);
    LogMsg(mcb_, 999, "new run");
    std::string lines = BannerLine() + "09:41:07 I028 Korvane TestLog.File=\"" + path + "\" opened.\n" +
                        "09:41:07 I+++   new run.\n";
    // With append the old line stays in front of the new ones; without it the file starts at the
    // banner.
    EXPECT_EQ(ReadFile(path), (append ? "earlier run\n" : "") + lines) << append;
  }
}

TEST_F(LogFilesTest, AppendAppliesToReportAndUserLogToo) {
  WriteFile(PathOf("r"), "old report\n");
  WriteFile(PathOf("u"), "old user\n");
  control().report_file = "r";
  control().report_dir = dir_;
  control().report_append = true;
  control().user_log_file = "u";
  control().user_log_dir = dir_;
  control().user_log_append = true;
  ASSERT_EQ(OpenReportFile(mcb_), 0);
  ASSERT_EQ(OpenUserLogFile(mcb_), 0);
  // The report is checked by its beginning, since its I030 follows the banner; the user log has
  // nothing after it.
  EXPECT_TRUE(ReadFile(PathOf("r")).starts_with("old report\n" + BannerLine()));
  EXPECT_EQ(ReadFile(PathOf("u")), "old user\n" + BannerLine());
}

TEST_F(LogFilesTest, UnopenablePathGivesE005AndThePhaseFails) {
  struct Case {
    // The phase and the two settings it reads, as member pointers, so that one loop can drive all
    // three phases.
    int (*phase)(MCB&);
    OptText ControlInfoBlk::*file;
    OptText ControlInfoBlk::*dir;
    const char* setting;
  };
  const Case cases[] = {
      {OpenLogFile, &ControlInfoBlk::log_file, &ControlInfoBlk::log_dir, "TestLog.File"},
      {OpenReportFile, &ControlInfoBlk::report_file, &ControlInfoBlk::report_dir, "TestReport.File"},
      {OpenUserLogFile, &ControlInfoBlk::user_log_file, &ControlInfoBlk::user_log_dir, "TestUserLog.File"},
  };
  for (const auto& c : cases) {
    // A fresh MCB for each case keeps the failure flag of one phase from satisfying the check on
    // the next.
    MCB mcb;
    mcb.control = std::make_unique<ControlInfoBlk>();
    (*mcb.control).*c.file = "x.log";
    (*mcb.control).*c.dir = PathOf("no/such/dir");
    // Takes over from the fixture's capture until the end of the pass, so the text holds this
    // case's output alone.
    ConsoleCapture console;
    EXPECT_EQ(c.phase(mcb), -1) << c.setting;
    EXPECT_TRUE(mcb.Failed()) << c.setting;
    // 2 is ENOENT: the directory part of the path does not exist.
    EXPECT_EQ(console.Text(), std::string("E005 Call to fopen() for ") + c.setting + "=\"" +
                                  PathOf("no/such/dir") + "/x.log\" failed errno=2.\n");
  }
}

TEST_F(LogFilesTest, DirectoryGivenAsFileNameFails) {
  control().log_file = dir_;  // a directory cannot be opened for writing
  ASSERT_EQ(OpenLogFile(mcb_), -1);
  EXPECT_TRUE(console_.Text().starts_with("E005 Call to fopen() for TestLog.File=\"" + dir_ + "\" failed errno="));
  EXPECT_EQ(control().log_stream, nullptr);
}

TEST_F(LogFilesTest, BannerUsesTheCurrentTimeWhenTheRunStartIsNotSet) {
  mcb_.time_text.clear();
  // Two seconds past the usual time, so the 09:41:09 in the banner must come from the clock and
  // not from the cleared start time.
  clock_.SetNow(kNine41 + 2);
  control().log_file = "t.log";
  control().log_dir = dir_;
  ASSERT_EQ(OpenLogFile(mcb_), 0);
  EXPECT_TRUE(ReadFile(PathOf("t.log")).starts_with("09:41:09 **** KorvaneS V1.3.0 Started at 09:41:09.  "));
}

}  // namespace
}  // namespace korvane
