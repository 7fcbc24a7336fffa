// The progress line: its text, when it is drawn, and that the console reads the same with it.
#include "harness/run/run_progress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/log/console.h"
#include "harness/log/status_line.h"
#include "harness/run/run_test_fixture.h"

namespace korvane {
namespace {

using ::testing::HasSubstr;

TEST(FormatProgressTest, ShowsTheElapsedTimeAsHoursMinutesAndSeconds) {
  struct Row {
    ProgressFigures figures;
    const char* text;
  };
  const Row rows[] = {
      {{0, 0, 1, 0, 0, 0, 0}, "0:00:00  tests: 0 done, 1 active, 0 failed  msgs: 0 put, 0 got, 0/s"},
      {{3725, 12, 3, 1, 1200, 1180, 240},
       "1:02:05  tests: 12 done, 3 active, 1 failed  msgs: 1200 put, 1180 got, 240/s"},
      {{360000, 1, 0, 1, 2147483647, 2147483647, 1000000},
       "100:00:00  tests: 1 done, 0 active, 1 failed  msgs: 2147483647 put, 2147483647 got, 1000000/s"},
  };
  for (const Row& row : rows) EXPECT_EQ(FormatProgress(row.figures), row.text);
}

// The status line goes to a temporary file in place of a terminal.
class RunProgressTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    status_.reset(std::tmpfile());
    SetStatusLineStream(status_.get());
    mcb_.run_start_counter = clock_.Counter();
  }
  void TearDown() override { SetStatusLineStream(nullptr); }

  std::string Status() { return ReadStream(status_.get()); }

  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> status_;
};

TEST_F(RunProgressTest, DrawsAtMostOnceASecondWithTheRateSinceTheLastDrawing) {
  mcb_.tests_successful = 2;
  mcb_.tests_failed = 1;
  {
    RunProgress progress(mcb_);
    clock_.AdvanceNanos(999'999'999);
    progress.Refresh();
    EXPECT_EQ(Status(), "");  // not yet a second

    mcb_.commands[CountedCommand::kPutMsg].successful = 150;
    mcb_.commands[CountedCommand::kPutMsg].failed = 7;  // failed puts are no messages
    mcb_.commands[CountedCommand::kGetMsg].successful = 50;
    clock_.AdvanceNanos(1);
    progress.Refresh();
    const std::string first = "\r0:00:01  tests: 3 done, 0 active, 1 failed  msgs: 150 put, 50 got, 200/s\033[K";
    EXPECT_EQ(Status(), first);

    clock_.AdvanceNanos(500'000'000);
    progress.Refresh();
    EXPECT_EQ(Status(), first);

    mcb_.commands[CountedCommand::kGetMsg].successful = 350;  // 300 more in 2.5 s
    clock_.AdvanceNanos(2'000'000'000);
    progress.Refresh();
    EXPECT_EQ(Status(), first + "\r0:00:03  tests: 3 done, 0 active, 1 failed  msgs: 150 put, 350 got, "
                                "120/s\033[K");
  }
  EXPECT_THAT(Status(), ::testing::EndsWith("120/s\033[K\r\033[K"));  // erased at the end
}

TEST_F(RunProgressTest, NothingIsWrittenWithoutAStatusLine) {
  SetStatusLineStream(nullptr);
  {
    RunProgress progress(mcb_);
    clock_.AdvanceNanos(5'000'000'000);
    progress.Refresh();
  }
  EXPECT_EQ(Status(), "");
}

TEST_F(RunProgressTest, TheConsoleErasesAShownLineBeforeItWritesAndOnlyThen) {
  ClearStatusLine();
  WriteConsole("first\n");
  EXPECT_EQ(Status(), "");  // nothing shown, nothing erased
  ShowStatusLine("Running");
  WriteConsole("second\n");
  WriteConsole("third\n");
  EXPECT_EQ(Status(), "\rRunning\033[K\r\033[K");
  EXPECT_EQ(console_.Text(), "first\nsecond\nthird\n");
}

// A run long enough to draw the line: the console and the log read as they do without it.
TEST_F(RunProgressTest, ARunShowsItsProgressAndLeavesTheConsoleAsItWouldBe) {
  control().concurrency_wait = 250;
  auto t = NewTest("T1");
  t.Add(CommandType::kGetFile, Plan().Wait(12));  // twelve idle passes: 3 s
  AddTest(t.Build());
  Run();
  const std::string status = Status();
  EXPECT_THAT(status, HasSubstr("\r0:00:01  tests: 0 done, 1 active, 0 failed"));
  EXPECT_THAT(status, HasSubstr("\r0:00:02  tests: 0 done, 1 active, 0 failed"));
  EXPECT_THAT(status, ::testing::EndsWith("\033[K\r\033[K"));

  SetStatusLineStream(nullptr);
  const std::string console = console_.Text();
  EXPECT_THAT(console, HasSubstr("I075 Test load phase completed."));
  EXPECT_EQ(console.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace korvane
