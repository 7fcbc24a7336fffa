// Identity of a process that survives pid reuse: its pid and its start time.
#ifndef KQM_STORE_PROCESS_INFO_H_
#define KQM_STORE_PROCESS_INFO_H_

#include <sys/types.h>

#include <cstdint>

namespace kqm {

/// The start time of process `pid` in clock ticks since boot (field 22 of /proc/<pid>/stat), or
/// -1 when the process does not exist or the file cannot be read.
int64_t ProcessStartTime(pid_t pid);

/// True while process `pid`, started at `start_time`, is alive (a zombie counts as dead).
bool ProcessAlive(pid_t pid, int64_t start_time);

}  // namespace kqm

#endif  // KQM_STORE_PROCESS_INFO_H_
