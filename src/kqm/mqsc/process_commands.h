// DEFINE, ALTER, DELETE and DISPLAY PROCESS: the process definitions a trigger message names
// (kqm/trigger/process_def.h). Not thread-safe (one Store per thread).
#pragma once

#include <vector>

#include "kqm/mqsc/command.h"
#include "kqm/mqsc/response.h"

namespace kqm {
class Store;
}

namespace kqm::mqsc {

/// Runs command `c` whose object type is PROCESS.
std::vector<Response> RunProcessCommand(Store* store, const Command& c);

}  // namespace kqm::mqsc
