// Stack entries of the loops and conditionals that the script parser has opened but not closed.
#pragma once

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct ForBackRefBlk {
  ForStartBlk* start = nullptr;  // owned by the test's command list
};

struct IfBackRefBlk {
  IfStartBlk* start = nullptr;  // owned by the test's command list
};

}  // namespace korvane
