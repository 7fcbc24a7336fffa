// A named interval of the script and its records.
//
// Defined here because the script parser creates intervals the first time a command names them;
// the timing subsystem (harness/timing) adds the records and writes the interval file.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "harness/core/file_handle.h"

namespace korvane {

/// One measured interval: a start and an end mark, paired in arrival order. A value without its flag
/// has not been seen yet.
struct IntervalInfoRec {
  std::int64_t start = 0;  // counter value of the start mark
  std::int64_t end = 0;    // counter value of the end mark
  bool has_start = false;
  bool has_end = false;
  bool end_before_start = false;  // the end mark arrived first
};

struct IntervalInfoBlk {
  std::string name;
  bool start_defined = false;  // an IntervalStart command names it
  bool end_defined = false;    // an IntervalEnd command names it
  FileHandle file;             // the interval file, when open
  std::list<IntervalInfoRec> records;  // in arrival order; only grows
};

}  // namespace korvane
