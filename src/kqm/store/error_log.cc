// The error logs (see error_log.h); tested by error_log_test.cc.
#include "kqm/store/error_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "kqm/store/data_root.h"

namespace kqm {
namespace {

constexpr off_t kMaxLogBytes = 1 << 20;

thread_local const char* t_call = nullptr;
// The cause lives in a plain buffer, which thread exit never destroys: an atexit handler may make
// MQI calls (MQDISC) after the main thread's thread_local objects are gone.
constexpr size_t kMaxCause = 1024;
thread_local char t_cause[kMaxCause];
thread_local size_t t_cause_length = 0;

std::string ProgramName() {
  char name[64] = {};
  FILE* f = fopen("/proc/self/comm", "r");
  if (f) {
    if (!fgets(name, sizeof name, f)) name[0] = 0;
    fclose(f);
  }
  std::string text = name;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "?" : text;
}

std::string Timestamp() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tm;
  gmtime_r(&ts.tv_sec, &tm);
  char buf[40];
  size_t n = strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  snprintf(buf + n, sizeof buf - n, ".%03ldZ", ts.tv_nsec / 1000000);
  return buf;
}

// One line: control characters of the text (a file name, SQLite's message) become blanks.
std::string FormatLine(int32_t reason, std::string_view text) {
  std::string line = Timestamp() + " pid " + std::to_string(getpid()) + " " + ProgramName() + " " +
                     (t_call ? t_call : "-") + " reason " + std::to_string(reason) + ": ";
  for (char c : text) line += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  line += '\n';
  return line;
}

bool Append(const std::string& path, const std::string& line) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && st.st_size >= kMaxLogBytes) {
    rename(path.c_str(), (path + ".1").c_str());
  }
  int fd = OpenWithMode(path, O_WRONLY | O_APPEND | O_CREAT, ModesUnderDataRoot().file);
  if (fd < 0) return false;
  bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(fd);
  return ok;
}

}  // namespace

CallScope::CallScope(const char* call) : outermost_(t_call == nullptr) {
  if (!outermost_) return;
  t_call = call;
  t_cause_length = 0;
}

CallScope::~CallScope() {
  if (outermost_) t_call = nullptr;
}

std::string ErrorLogPath(const std::string& db_path) {
  size_t slash = db_path.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : db_path.substr(0, slash)) + "/errors.log";
}

std::string DataRootErrorLogPath() { return DataRootFile("kqm-errors.log"); }

void RecordStoreError(const std::string& db_path, int32_t reason, std::string_view text) {
  try {
    t_cause_length = std::min(text.size(), kMaxCause);
    std::copy_n(text.data(), t_cause_length, t_cause);
    std::string line = FormatLine(reason, text);
    if (!db_path.empty() && Append(ErrorLogPath(db_path), line)) return;
    Append(DataRootErrorLogPath(), line);
  } catch (...) {
    // Out of memory: the reason code still reaches the caller.
  }
}

std::string LastCallCause() { return std::string(t_cause, t_cause_length); }

}  // namespace kqm
