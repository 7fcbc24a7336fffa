// fork/exec without a shell (tested by program_launcher_test.cc).
#include "program_launcher.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace kqm::cli {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  // The regular-file test is needed because a directory can also pass the X_OK check.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindProgram(const std::string& program) {
  if (program.empty()) return "";
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // "<=" lets an empty last entry count: for "/bin:" the second round starts at 5, the size, and
  // yields "", which is searched as the current directory.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return "";
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, pid_t* pid,
                  std::string* error) {
  std::string file = FindProgram(program);
  if (file.empty()) {
    *error = "no executable file '" + program + "'";
    return false;
  }
  // Everything the child needs is made before fork: between fork and exec it only calls
  // async-signal-safe functions.
  std::vector<char*> argv;
  // These pointers borrow from `program` and `arguments`, which must stay unchanged until the
  // fork.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int report[2];
  // The pipe tells the parent how execv went: success closes the child's write end through
  // O_CLOEXEC and the parent reads end of file, while failure sends the errno value.
  if (pipe2(report, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  pid_t child = fork();
  if (child < 0) {
    *error = std::string("fork: ") + std::strerror(errno);
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    close(report[0]);
    execv(file.c_str(), argv.data());
    int failure = errno;
    ssize_t written = write(report[1], &failure, sizeof failure);
    (void)written;
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(127);
  }
  // The parent has to drop its own write end before reading, or the read would never see end of
  // file.
  close(report[1]);
  int failure = 0;
  ssize_t n;
  do {
    n = read(report[0], &failure, sizeof failure);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof failure)) {
    // The child is about to exit, so this wait is short and leaves no zombie.
    waitpid(child, nullptr, 0);
    *error = "cannot execute '" + file + "': " + std::strerror(failure);
    return false;
  }
  *pid = child;
  return true;
}

std::vector<EndedChild> ReapEndedChildren() {
  std::vector<EndedChild> ended;
  int status = 0;
  pid_t pid;
  // Takes any child of the process, not just those from StartProgram. The loop ends at 0, when the
  // remaining children still run, or at -1, when there are none.
  while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
    std::string how = WIFEXITED(status)     ? "exit status " + std::to_string(WEXITSTATUS(status))
                      : WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                            : "status " + std::to_string(status);
    ended.push_back({pid, how});
  }
  return ended;
}

}  // namespace kqm::cli
