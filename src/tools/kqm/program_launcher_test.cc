// Tests of starting programs without a shell.
#include "program_launcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kqm::cli {
namespace {

// Starts real child processes through StartProgram and checks what they receive, how failures are
// worded and how ended children are collected. The first test waits for its child with waitpid,
// while the last leaves its child to ReapEndedChildren, so each child's exit status is collected
// by just one of the two. Output comes back through a file in a fresh temporary directory.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramLauncher, PassesEachArgumentAsItIsWithoutAShell) {
  char dir[] = "/tmp/kqm-launch-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string out = std::string(dir) + "/out";
  // Characters a shell would act on reach the program untouched, as one argument each.
  std::string tricky = "a b; echo no > " + out + ".shell $(id) `id` * \"'";
  pid_t pid = 0;
  std::string error;
  // The word after the script becomes $0, so "$@" holds just tricky and x, and printf puts a bar
  // after each: the file must read tricky, "|x|".
  ASSERT_TRUE(StartProgram("sh", {"-c", "printf '%s|' \"$@\" > " + out, "sh", tricky, "x"}, &pid, &error))
      << error;
  EXPECT_EQ(WaitFor(pid), 0);
  EXPECT_EQ(ReadFile(out), tricky + "|x|");
  // This file would exist only if a shell had run the echo inside tricky.
  EXPECT_NE(access((out + ".shell").c_str(), F_OK), 0);
  std::remove(out.c_str());
  rmdir(dir);
}

TEST(ProgramLauncher, ReportsProgramsThatCannotRun) {
  struct Case {
    const char* program;
    const char* error_start;
  } cases[] = {
      {"", "no executable file ''"},
      {"kqm-no-such-program-anywhere", "no executable file 'kqm-no-such-program-anywhere'"},
      {"/etc/passwd", "no executable file '/etc/passwd'"},
      {"/tmp", "no executable file '/tmp'"},
  };
  for (const Case& c : cases) {
    pid_t pid = 0;
    std::string error;
    EXPECT_FALSE(StartProgram(c.program, {}, &pid, &error)) << c.program;
    // Searching backwards from position 0 can match only at the start, so the message may go on
    // after the expected text.
    EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
  }
}

TEST(ProgramLauncher, FindsProgramsOnPath) {
  EXPECT_EQ(FindProgram("sh").empty(), false);
  EXPECT_EQ(FindProgram("/bin/sh"), "/bin/sh");
  EXPECT_EQ(FindProgram("kqm-no-such-program-anywhere"), "");
}

TEST(ProgramLauncher, ReapsEndedChildrenWithHowTheyEnded) {
  pid_t pid = 0;
  std::string error;
  ASSERT_TRUE(StartProgram("sh", {"-c", "exit 3"}, &pid, &error)) << error;
  std::vector<EndedChild> ended;
  // The child ends in its own time, so this polls every 10 ms, for about five seconds at most.
  for (int i = 0; i < 500 && ended.empty(); i++) {
    usleep(10000);
    ended = ReapEndedChildren();
  }
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].pid, pid);
  EXPECT_EQ(ended[0].how, "exit status 3");
}

}  // namespace
}  // namespace kqm::cli
