// Opening the interval files (see interval_files.h).
#include "harness/prep/interval_files.h"

#include <cerrno>
#include <cstdio>

#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"

namespace korvane {

// The comparison with "NONE" is exact, so "none" counts as an ordinary prefix. A missing Control
// block gives false here, while the two functions below require one.
bool IntervalFilesWanted(const MCB& mcb) {
  if (mcb.control == nullptr) return false;
  const OptText& prefix = mcb.control->interval_file_prefix;
  return prefix.has_value() && !prefix->empty() && *prefix != "NONE";
}

std::string IntervalFilePath(const MCB& mcb, const IntervalInfoBlk& interval) {
  const ControlInfoBlk& control = *mcb.control;
  // Prefix "iv_", interval "Put" and no extension give "iv_Put.iir"; the directory "out" makes it
  // "out/iv_Put.iir".
  std::string name = control.interval_file_prefix.value_or("") + interval.name + "." +
                     control.interval_extension.value_or("iir");
  const OptText& dir = control.interval_dir;
  return dir.has_value() && !dir->empty() ? std::string(*dir) + "/" + name : name;
}

int OpenIntervalFile(MCB& mcb, IntervalInfoBlk& interval) {
  const std::string path = IntervalFilePath(mcb, interval);
  std::FILE* stream = std::fopen(path.c_str(), mcb.control->interval_append ? "a+" : "w+");
  if (stream == nullptr) {
    // errno is copied at once because later library calls may change it.
    const int error = errno;
    ConsoleMsg(5, "TestInterval.File", path, error);
    // CheckIntervals ignores the -1 and goes on to the next interval, so this flag is what stops
    // PrepareTests.
    mcb.Fail();
    return -1;
  }
  interval.file.reset(stream);
  ConsoleMsg(122, path);
  LogMsg(mcb, 122, path);
  return 0;
}

}  // namespace korvane
