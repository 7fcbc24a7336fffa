// A named interval of the script.
//
// Defined here because the script parser creates intervals the first time a command names them;
// the timing subsystem adds its records and the interval file.
#pragma once

#include <string>

#include "harness/core/file_handle.h"

namespace korvane {

struct IntervalInfoBlk {
  std::string name;
  bool start_defined = false;  // an IntervalStart command names it
  bool end_defined = false;    // an IntervalEnd command names it
  FileHandle file;             // the interval file, when open
};

}  // namespace korvane
