// Run-time state of an MqscCommand: the values resolved at its last initialisation and the blocks it
// found. Made and refilled by every initialisation (harness/mqsc/mqsc_command.cc).
#pragma once

#include <cstdint>
#include <string>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct MqscRun {
  std::string command;    ///< the resolved MQSC command text
  std::string q;          ///< the resolved command queue
  std::int32_t wait_seconds = 0;  ///< per response (30 when the script says -1)

  BuffInfoBlk* buffer = nullptr;          ///< owned by the test
  ConnectionDefBlk* conn = nullptr;       ///< owned by the MCB
  QueueInfoBlk* command_queue = nullptr;  ///< owned by the test's queue list
  QueueInfoBlk* reply_queue = nullptr;    ///< owned by the test's queue list
};

}  // namespace korvane
