// Process start times from /proc.
#include "kqm/store/process_info.h"

#include <errno.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kqm {
namespace {

// Reads /proc/<pid>/stat: returns false when unreadable. The command name (field 2) is in
// parentheses and may hold blanks, so fields are counted after the last ')'.
bool ReadStat(pid_t pid, char* state, int64_t* start_time) {
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return false;
  char buf[1024];
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  char* p = strrchr(buf, ')');
  if (!p) return false;
  p++;
  // Field 3 (state) is the first after ')'; the start time is field 22.
  int field = 2;
  char* save = nullptr;
  for (char* tok = strtok_r(p, " ", &save); tok; tok = strtok_r(nullptr, " ", &save)) {
    field++;
    if (field == 3) *state = tok[0];
    if (field == 22) {
      *start_time = strtoll(tok, nullptr, 10);
      return true;
    }
  }
  return false;
}

}  // namespace

int64_t ProcessStartTime(pid_t pid) {
  char state = 0;
  int64_t start = -1;
  if (!ReadStat(pid, &state, &start)) return -1;
  return start;
}

bool ProcessAlive(pid_t pid, int64_t start_time) {
  if (pid <= 0) return false;
  if (kill(pid, 0) != 0 && errno == ESRCH) return false;
  char state = 0;
  int64_t start = -1;
  if (!ReadStat(pid, &state, &start)) return kill(pid, 0) == 0 || errno == EPERM;
  if (state == 'Z' || state == 'X') return false;
  return start == start_time;
}

}  // namespace kqm
