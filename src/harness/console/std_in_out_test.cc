// StdIn, StdOut and UserLog.
#include <gtest/gtest.h>

#include <string>

#include "harness/commands/control_flow_commands.h"
#include "harness/commands/variable_commands.h"
#include "harness/console/console_commands.h"
#include "harness/console/console_test_fixture.h"
#include "harness/data/step_test_fixture.h"
#include "harness/run/step_protocol.h"

namespace korvane {
namespace {

// Drives the three commands through their steps and checks the console text, stored values, log
// lines and codes they leave. Input comes from a PipedInput, which must stay in scope while the
// command runs because its destructor puts the earlier stream back. The helpers of the StepTest
// classes add a block to the test, Steps runs it, and the checks then read the shared test and
// mcb. The first test needs no block and calls ReadInputLine directly.
TEST(ReadInputLineTest, LinesFromAPipe) {
  // With 1500 characters the line passes the limit of 1023, so 477 of them and the line feed must
  // be dropped for the next read to start at "after". PipedInput writes everything before anyone
  // reads, so a text must fit the pipe's buffer.
  const std::string long_line(1500, 'z');
  PipedInput input("first\nsecond \r\n\n" + long_line + "\nafter\nlast");
  std::FILE* in = input.stream();
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(ReadInputLine(in), "first\n");
  EXPECT_EQ(ReadInputLine(in), "second \r\n");
  EXPECT_EQ(ReadInputLine(in), "\n");
  EXPECT_EQ(ReadInputLine(in), std::string(kStdInLineLength, 'z'));  // the rest of the line is dropped
  EXPECT_EQ(ReadInputLine(in), "after\n");
  EXPECT_EQ(ReadInputLine(in), "last");  // no line feed before the end
  EXPECT_EQ(ReadInputLine(in), std::nullopt);
  EXPECT_EQ(ReadInputLine(nullptr), std::nullopt);
}

class StdInTest : public StepTest {
 protected:
  StdInBlk& StdIn(std::string name) {
    auto& c = Add<StdInBlk>();
    c.name = std::move(name);
    return c;
  }
};

TEST_F(StdInTest, StoresTheLineByTheVariablesType) {
  struct Case {
    const char* input;
    VarType type;
    const char* format;
    const char* want;    // the stored value; null: the command fails
    const char* detail;  // a detail line the log must hold
  };
  // Numbers are stored through the variable's format, so "42" with "%04d" becomes "0042".
  const Case cases[] = {
      {"typed line\n", VarType::kStr, "%s", "typed line", "%V% string was assigned the value \"typed line\"."},
      {"42\n", VarType::kNum, "%04d", "0042", "%V% number was assigned the value \"0042\" Format=\"%04d\"."},
      {"2.5\n", VarType::kDouble, "%.2f", "2.50", nullptr},
      {"trail \n", VarType::kStr, "%s", "trail ", nullptr},   // only the last character goes
      {"no end ", VarType::kStr, "%s", "no end", nullptr},    // a last blank without a line feed goes
      {"cr\r\n", VarType::kStr, "%s", "cr\r", nullptr},
      {"", VarType::kStr, "%s", "", "End of standard input: an empty line was read."},
      {"4x2\n", VarType::kNum, "%d", nullptr, "E+++ Test Num=001     %V% is not numeric \"4x2\"."},
      {"1.x\n", VarType::kDouble, "%lf", nullptr, "%V% is not numeric \"1.x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ClearLog();
    // A non-numeric line sets the run's failure, which would otherwise carry over into the next
    // case.
    mcb.failure = 0;
    PutVar("V", "old", c.type)->format = c.format;
    PipedInput input(c.input);
    ConsoleCapture console_now;
    auto& block = StdIn("V");
    const auto results = Steps(ExecuteStdInCmd, block);
    EXPECT_EQ(console_now.Text(), "<=== ");
    if (c.want != nullptr) {
      EXPECT_EQ(results.back(), 0);
      EXPECT_EQ(Value("V"), c.want);
      EXPECT_TRUE(Logged("I+++ Test Num=001     Command execution complete."));
    } else {
      EXPECT_TRUE(Failed(results));
      EXPECT_EQ(Value("V"), "old");
    }
    if (c.detail != nullptr) {
      EXPECT_TRUE(Logged(c.detail)) << c.detail;
    }
    // The next case needs a V of its own type, so this one is removed.
    test.variables.remove_if([](const Owned<VarInfoBlk>& v) { return v->name == "V"; });
  }
}

// Bad input for a number counts against the whole run and not just this test: mcb.failure is set
// along with the failed step.
TEST_F(StdInTest, ANonNumericNumberEndsTheRun) {
  PutVar("N", "0", VarType::kNum);
  PipedInput input("4x2\n");
  auto& c = StdIn("N");
  EXPECT_TRUE(Failed(Steps(ExecuteStdInCmd, c)));
  EXPECT_TRUE(Logged("E198 Test Num=001     Non-numeric value \"4x2\" for \"N\"."));
  EXPECT_EQ(mcb.failure, kFailed);
}

TEST_F(StdInTest, ANewNameBecomesAStrVariable) {
  PipedInput input("hello there\n");
  auto& c = StdIn("Fresh");
  EXPECT_EQ(Steps(ExecuteStdInCmd, c).back(), 0);
  ASSERT_NE(Var("Fresh"), nullptr);
  EXPECT_EQ(Var("Fresh")->type, VarType::kStr);
  EXPECT_EQ(Value("Fresh"), "hello there");
}

TEST_F(StdInTest, AnObjectVariableIsRefused) {
  PutVar("L", std::nullopt, VarType::kList);
  PipedInput input("x\n");
  auto& c = StdIn("L");
  EXPECT_TRUE(Failed(Steps(ExecuteStdInCmd, c)));
  EXPECT_TRUE(Logged("E159 <StdIn> input can only be assigned to a <Num>, <Double> or <Str> variable."));
}

class StdOutTest : public StepTest {
 protected:
  StdOutBlk& StdOut(std::optional<std::string> text) {
    auto& c = Add<StdOutBlk>();
    c.text = std::move(text);
    return c;
  }
  UserLogBlk& UserLog(std::optional<std::string> text) {
    auto& c = Add<UserLogBlk>();
    c.text = std::move(text);
    return c;
  }
};

// The codes are set as a failing command would leave them, and must survive. The backslash and the
// n are shown as two characters, and the I045 line holds the text before resolution.
TEST_F(StdOutTest, ShowsTheResolvedTextAndKeepsTheCodes) {
  PutVar("who", "world");
  test.last_cc = 2;
  test.last_rc = 2033;
  auto& c = StdOut("hello %who% \\n");
  EXPECT_EQ(Steps(ExecuteStdOutCmd, c), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(console.Text(), "===> hello world \\n\n");
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, 2033);
  EXPECT_TRUE(Logged("I045 Test Num=001   Command=StdOut. hello %who% \\n. Run."));
}

// The marker replaces the whole text, so "value=" is gone too, and it is shown before the step
// fails. mcb.failure stays 0, so the run itself has not failed.
TEST_F(StdOutTest, AnUndefinedNameShowsTheMarkerAndFails) {
  auto& c = StdOut("value=%nothing%");
  EXPECT_TRUE(Failed(Steps(ExecuteStdOutCmd, c)));
  EXPECT_EQ(console.Text(), "===> BADBADBAD\n");
  EXPECT_EQ(test.last_cc, 2);
  EXPECT_EQ(test.last_rc, kRcDependentStep);
  EXPECT_EQ(mcb.failure, 0);
}

TEST_F(StdOutTest, AnEmptyTextShowsTheArrowAlone) {
  auto& c = StdOut(std::nullopt);
  EXPECT_EQ(Steps(ExecuteStdOutCmd, c).back(), 0);
  EXPECT_EQ(console.Text(), "===> \n");
}

TEST_F(StdOutTest, UserLogWithoutAUserLogWritesI160) {
  PutVar("n", "7");
  auto& c = UserLog("count is %n%");
  EXPECT_EQ(Steps(ExecuteUserLogCmd, c).back(), 0);
  EXPECT_TRUE(Logged("I160 User Log Entry   count is 7"));
}

TEST_F(StdOutTest, UserLogWritesItsEntryEvenWhenTheTextFailsToResolve) {
  // With a stream in the control block the entries go there, not to the log as I160.
  mcb.control->user_log_stream.reset(std::tmpfile());
  test.last_rc = 3;
  PutVar("n", "3");
  auto& ok = UserLog("rc=%n%");
  EXPECT_EQ(Steps(ExecuteUserLogCmd, ok).back(), 0);
  auto& bad = UserLog("x=%undefined%");
  EXPECT_EQ(Steps(ExecuteUserLogCmd, bad).back(), 0);
  EXPECT_EQ(test.last_rc, 3);  // an entry does not change the codes it records

  std::FILE* f = mcb.control->user_log_stream.get();
  // The stream was last written to, so it must be flushed or repositioned before the same FILE can
  // be read.
  std::fflush(f);
  std::rewind(f);
  char line[256];
  // The first nine characters of each line are cut off, so only the text after them is compared.
  std::vector<std::string> lines;
  while (std::fgets(line, sizeof line, f) != nullptr) lines.push_back(std::string(line).substr(9));
  EXPECT_EQ(lines, (std::vector<std::string>{"rc=3\n", "BADBADBAD\n"}));
}

}  // namespace
}  // namespace korvane
