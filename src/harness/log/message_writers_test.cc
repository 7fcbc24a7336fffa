/*
 * Drives the message writers against temporary files, a settable clock and a captured console, and
 * compares what reaches each of them. A log or report line gets its time when it is made, waits in
 * a buffer, and reaches its file at a flush, so most tests write, call FlushLogFiles and only then
 * read. The tests open just the streams they need on the control block; a stream left closed
 * exercises the console fallback. Lost lines are provoked with a device that refuses every write,
 * and their order on the console is part of what is checked.
 */
#include "harness/log/message_writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "harness/log/log_test_fixture.h"

namespace korvane {
namespace {

using MessageWritersTest = LogTest;

// The clock moves twice: to 10:42:08 between the first and second log line, and to 11:41:07 just
// before the flush. The last time must appear in no file, since TimedLine stamps the line before
// it is buffered. Message 3 spans two lines but is one message, so only its first line carries a
// time.
TEST_F(MessageWritersTest, FileLinesCarryTheTimeWhenMadeAndReachTheFilesAtTheFlush) {
  control().log_stream.reset(std::fopen(PathOf("run.log").c_str(), "w+"));
  control().report_stream.reset(std::fopen(PathOf("run.rpt").c_str(), "w+"));
  control().user_log_stream.reset(std::fopen(PathOf("run.ulog").c_str(), "w+"));
  LogMsg(mcb_, 28, "a.log");
  clock_.SetNow(kNine41 + 3600 + 60 + 1);
  LogMsg(mcb_, 3, 260, "LogFileName", 12, "x.cc");
  LogMsg(mcb_, 995, 4, "Data=\"AB\"");
  ReportMsg(mcb_, 996, 12, "bad");
  UserLogMsg(mcb_, 999, "info");
  // The user log writes each line at once; the log and the report hold theirs until the flush.
  EXPECT_EQ(ReadFileAsIs(PathOf("run.ulog")), "10:42:08 I+++   info.\n");
  EXPECT_EQ(ReadFileAsIs(PathOf("run.log")), "");
  EXPECT_EQ(ReadFileAsIs(PathOf("run.rpt")), "");
  clock_.SetNow(kNine41 + 7200);  // the time stamps are those of the writes, not of the flush
  FlushLogFiles(mcb_);
  EXPECT_EQ(ReadFile(PathOf("run.log")),
            "09:41:07 I028 Korvane TestLog.File=\"a.log\" opened.\n"
            "10:42:08 E003 Call to malloc() to allocate 260 bytes for the LogFileName failed.\n"
            "         ++++ Line=12 File=\"x.cc\"\n"
            "10:42:08 I+++ Test Num=004     Data=\"AB\"\n");
  EXPECT_EQ(ReadFile(PathOf("run.rpt")), "10:42:08 E+++ Test Num=012     bad.\n");
  EXPECT_EQ(console_.Text(), "");
}

// The filter receives each line with the test number that TestOf reads from the first argument, so
// interleaved tests do not disturb each other. Lines whose text does not start with a test number
// belong to test 0.
TEST_F(MessageWritersTest, ErrorsDetailKeepsTheDetailOfErrorsOfEachTestInOrder) {
  control().log_stream.reset(std::fopen(PathOf("run.log").c_str(), "w+"));
  control().log_detail = LogDetail::kErrors;
  // Two tests side by side: test 1's get succeeds, test 2's get fails after it wrote its descriptor.
  LogMsg(mcb_, 44, 1, "GetMsg", "");
  LogMsg(mcb_, 995, 1, "Buffer=TestBuff allocated");  // left out at test 1's next numbered line
  LogMsg(mcb_, 45, 1, "GetMsg", "");
  LogMsg(mcb_, 45, 2, "GetMsg", "");
  // This detail line is held for test 2 with its time 09:41:07. Test 1's completion at I038 must
  // not discard it, and the error one second later brings it out with the old time.
  LogMsg(mcb_, 995, 2, "MsgId=");
  LogMsg(mcb_, 995, 1, "Data=\"ok\"");
  LogMsg(mcb_, 38, 1, "GetMsg", 0.5);
  clock_.SetNow(kNine41 + 1);
  // The first error of test 2 writes the held "MsgId=" line ahead of itself, so the file shows the
  // detail that led up to it.
  LogMsg(mcb_, 996, 2, "message get failed");
  LogMsg(mcb_, 998, 2, "after the error");
  LogMsg(mcb_, 51, 2, "GetMsg", 0.25);
  LogMsg(mcb_, 999, "not a test's line");
  // A warning counts as an error for the filter, so it brings out the "not a test's line" detail
  // held before it. Its first argument is a text and its line names no test, so it falls under
  // test 0 as well.
  LogMsg(mcb_, 270, "QM1", 1, 2);
  LogMsg(mcb_, 999, "after a warning");
  // Detail after the warning has been written although an information line follows it. This
  // information line ends that state, so the next detail line is held and, with no later error,
  // never reaches the file.
  LogMsg(mcb_, 28, "a.log");
  LogMsg(mcb_, 999, "after an information line");
  FlushLogFiles(mcb_);
  EXPECT_EQ(ReadFile(PathOf("run.log")),
            "09:41:07 I044 Test Num=001   Command=GetMsg. Initialise.\n"
            "09:41:07 I045 Test Num=001   Command=GetMsg. Run.\n"
            "09:41:07 I045 Test Num=002   Command=GetMsg. Run.\n"
            "09:41:07 I038 Test Num=001   Command=GetMsg completed successfully. ExecutionTime=0.500000.\n"
            "09:41:07 I+++ Test Num=002     MsgId=\n"  // at the time it was made
            "09:41:08 E+++ Test Num=002     message get failed.\n"
            "09:41:08 I+++ Test Num=002     after the error.\n"
            "09:41:08 E051 Test Num=002   Command=GetMsg failed. ExecutionTime=0.250000.\n"
            "09:41:08 I+++   not a test's line.\n"
            "09:41:08 W270 MQCONN server connection to QMgr=\"QM1\" previously established, CC=1, "
            "RC=2,  commit processing could be compromised.\n"
            "09:41:08 I+++   after a warning.\n"
            "09:41:08 I028 Korvane TestLog.File=\"a.log\" opened.\n");
}

// Of the 70 detail lines, 7 to 70 survive, which makes 64 held lines; the oldest are given up
// first.
TEST_F(MessageWritersTest, ErrorsDetailHoldsTheLatestDetailLinesOnly) {
  control().log_stream.reset(std::fopen(PathOf("run.log").c_str(), "w+"));
  control().log_detail = LogDetail::kErrors;
  for (int i = 1; i <= 70; ++i) LogMsg(mcb_, 999, "line " + std::to_string(i));
  LogMsg(mcb_, 994, "failed");
  FlushLogFiles(mcb_);
  const std::string log = ReadFile(PathOf("run.log"));
  EXPECT_EQ(log.find("line 6."), std::string::npos);
  EXPECT_EQ(log.find("09:41:07 I+++   line 7.\n"), 0u);
  EXPECT_NE(log.find("I+++   line 70.\n09:41:07 E+++ failed.\n"), std::string::npos);
}

// ConsoleMsg is given no MCB, so the flush has to be started by the console itself. The test calls
// no flush function for that reason.
TEST_F(MessageWritersTest, TheConsoleFirstFlushesTheLinesMadeBeforeIt) {
  control().log_stream.reset(std::fopen(PathOf("run.log").c_str(), "w+"));
  LogMsg(mcb_, 28, "a.log");
  ConsoleMsg(75, "09:41:07");
  EXPECT_EQ(ReadFileAsIs(PathOf("run.log")), "09:41:07 I028 Korvane TestLog.File=\"a.log\" opened.\n");
}

TEST_F(MessageWritersTest, ASleepFirstWritesOutTheLogAndTheReport) {
  control().log_stream.reset(std::fopen(PathOf("run.log").c_str(), "w+"));
  control().report_stream.reset(std::fopen(PathOf("run.rpt").c_str(), "w+"));
  LogMsg(mcb_, 28, "a.log");
  ReportMsg(mcb_, 107);
  Clock& clock = FlushBeforeSleep(mcb_);
  EXPECT_EQ(&clock, &clock_);
  EXPECT_EQ(ReadFileAsIs(PathOf("run.log")), "09:41:07 I028 Korvane TestLog.File=\"a.log\" opened.\n");
  EXPECT_EQ(ReadFileAsIs(PathOf("run.rpt")),
            "09:41:07 I107 ==========================================================================\n");
}

TEST_F(MessageWritersTest, ABufferThatGrowsLargeIsWrittenBeforeTheFlushPoint) {
  control().log_stream.reset(std::fopen(PathOf("run.log").c_str(), "w+"));
  const std::string text(100, 'x');
  std::size_t lines = 0;
  // The limit of 2000 lines ends the loop if the buffer is never written out, so the test fails
  // instead of hanging.
  while (ReadFileAsIs(PathOf("run.log")).empty() && lines < 2000) {
    LogMsg(mcb_, 999, text);
    ++lines;
  }
  EXPECT_GT(lines, 100u);
  EXPECT_LT(lines, 2000u);
  // The early write must empty the whole buffer, including the line that crossed the threshold.
  EXPECT_EQ(ReadFileAsIs(PathOf("run.log")).size(), lines * (9 + 7 + 100 + 2));
}

// The lambdas capture nothing, so they convert to the plain function pointer in Case. All of them
// pass 7 and "text"; message 997 has a single conversion, so it shows 7 and ignores the rest.
// Fallback lines carry no time, because WriteMessage sends the bare text to the console.
TEST_F(MessageWritersTest, WithoutFilesErrorsReachTheConsoleAndTheRestFollowTheChannel) {
  struct Case {
    void (*write)(MCB&, int);
    int number;
    const char* console;
  };
  auto log = [](MCB& m, int n) { LogMsg(m, n, 7, "text"); };
  auto report = [](MCB& m, int n) { ReportMsg(m, n, 7, "text"); };
  auto user = [](MCB& m, int n) { UserLogMsg(m, n, 7, "text"); };
  const Case cases[] = {
      {log, 995, ""},
      {log, 996, "E+++ Test Num=007     text.\n"},
      {log, 998, ""},
      {log, 240, ""},  // a warning is not an error
      {log, 269, "E269 Test Num=007     Variable Name=\"text\" has not been declared or initialised yet.\n"},
      {user, 999, ""},
      {user, 997, "E+++   7.\n"},
      {report, 995, "I+++ Test Num=007     text\n"},
      {report, 998, "I+++ Test Num=007     text.\n"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case keeps the output of earlier cases out of the comparison.
    ConsoleCapture console;
    c.write(mcb_, c.number);
    EXPECT_EQ(console.Text(), c.console) << c.number;
  }
}

// With no control block the channels have neither buffer nor stream and count as closed, so each
// keeps its own fallback: the log drops information and shows errors, the report shows everything.
TEST_F(MessageWritersTest, WithoutControlBlockEverythingFallsBack) {
  mcb_.control.reset();
  LogMsg(mcb_, 999, "dropped");
  LogMsg(mcb_, 997, "shown");
  ReportMsg(mcb_, 999, "shown too");
  EXPECT_EQ(console_.Text(), "E+++   shown.\nI+++   shown too.\n");
}

// /dev/full can be opened, but writing to it fails for lack of space. The error therefore appears
// only at the flush, and the report's loss must appear between the two log losses instead of being
// grouped by file.
TEST_F(MessageWritersTest, FailedWriteShowsTheUnformattedTextAndLaterLinesAreTriedAgain) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  control().log_stream.reset(full);
  control().report_stream.reset(std::fopen("/dev/full", "w"));
  LogMsg(mcb_, 28, "a.log");
  ReportMsg(mcb_, 30, "b.rpt");
  LogMsg(mcb_, 999, "second");
  EXPECT_EQ(console_.Text(), "");  // nothing written yet
  FlushLogFiles(mcb_);
  // One E010 or E029 per line, in the order the lines were made, across the files.
  EXPECT_EQ(console_.Text(),
            "E010 LogMsg error=32 msg=\"I028 Korvane TestLog.File=\"%s\" opened.\n\"\n"
            "E029 ReportMsg error=32 msg=\"I030 Korvane TestReport.File=\"%s\" opened.\n\"\n"
            "E010 LogMsg error=32 msg=\"I+++   %s.\n\"\n");
  // A console line comes after the losses of the lines made before it, as when each was written at once.
  ConsoleCapture console;
  LogMsg(mcb_, 999, "third");
  ConsoleMsg(75, "09:41:07");
  // The failed flush left the log open, so this line is accepted and its own loss is reported at
  // the next flush.
  LogMsg(mcb_, 999, "fourth");
  FlushLogFiles(mcb_);
  EXPECT_EQ(console.Text(),
            "E010 LogMsg error=32 msg=\"I+++   %s.\n\"\n"
            "I075 Test load phase completed. Test execution phase started at 09:41:07.\n"
            "E010 LogMsg error=32 msg=\"I+++   %s.\n\"\n");
}

// The element path message takes its text from FormatElementPathMsg but shares the log's fallback:
// bare text on the console without a file, one leading time with it.
TEST_F(MessageWritersTest, ElementPathMessagesInTheLog) {
  LogElementPathMsg(mcb_, 16, "Korvane.Test.");
  EXPECT_EQ(console_.Text(), "E016 Exceeded maximum logical tag depth.\n     Element=Korvane.Test.\n");
  control().log_stream.reset(std::fopen(PathOf("run.log").c_str(), "w+"));
  LogElementPathMsg(mcb_, 16, "Korvane.Test.For.");
  FlushLogFiles(mcb_);
  EXPECT_EQ(ReadFile(PathOf("run.log")),
            "09:41:07 E016 Exceeded maximum logical tag depth.\n     Element=Korvane.Test.For.\n");
}

// The entry is passed to message 160 as an argument, so its "%s" stays as written. In the user log
// it has only the time in front and no message code.
TEST_F(MessageWritersTest, UserLogEntriesGoToTheUserLogOrAsI160ToTheLog) {
  control().log_stream.reset(std::fopen(PathOf("run.log").c_str(), "w+"));
  EXPECT_TRUE(WriteUserLogEntry(mcb_, "before %s the user log"));
  control().user_log_stream.reset(std::fopen(PathOf("user.log").c_str(), "w+"));
  EXPECT_TRUE(WriteUserLogEntry(mcb_, "into it"));
  // Entries are not flushed when written, so closing is what guarantees that "into it" is in the
  // file before it is read.
  CloseLogFiles(mcb_);
  EXPECT_EQ(ReadFile(PathOf("run.log")), "09:41:07 I160 User Log Entry   before %s the user log\n");
  EXPECT_EQ(ReadFile(PathOf("user.log")), "09:41:07 into it\n");
  EXPECT_EQ(control().log_stream, nullptr);
  EXPECT_EQ(control().user_log_stream, nullptr);
}

// The second call checks that the cached text is renewed when the second changes; 23 * 3600 + 59 *
// 60 + 59 is 86399, the last second of a day.
TEST_F(MessageWritersTest, LogTimeTextFollowsTheClock) {
  EXPECT_EQ(LogTimeText(mcb_), "09:41:07");
  clock_.SetNow(23 * 3600 + 59 * 60 + 59);
  EXPECT_EQ(LogTimeText(mcb_), "23:59:59");
}

}  // namespace
}  // namespace korvane
