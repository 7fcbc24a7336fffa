// Run-time state of a GetMsg: the values resolved at its last initialisation, the blocks it found and
// the times of its wait. Made and refilled by every initialisation (harness/msg/get_msg.cc).
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "harness/core/blocks_fwd.h"

namespace korvane {

struct GetMsgRun {
  std::string buffer_name;
  std::string q;
  std::optional<std::string> msg_id, correl_id, group_id, msg_seq_number;  ///< overrides
  std::string mqmd;
  std::string rfh2;
  std::string connection;

  std::int32_t cmd_max_wait = 0;  ///< seconds (TestMaxWait when the script says -1)
  std::int32_t gmo_wait = 0;      ///< milliseconds
  std::time_t start = 0;          ///< calendar seconds at the initialisation
  std::time_t give_up = 0;
  std::time_t next_report = 0;
  bool announced = false;          ///< I045 written on the first visit
  bool visit_announced = false;    ///< I045 written in the current visit

  BuffInfoBlk* buffer = nullptr;
  QueueInfoBlk* queue = nullptr;
  ConnectionDefBlk* conn = nullptr;
};

}  // namespace korvane
