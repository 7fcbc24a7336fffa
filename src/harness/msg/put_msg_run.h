// Run-time state of a PutMsg: the values resolved at its last initialisation and the blocks it found.
// Made and refilled by every initialisation of the command (harness/msg/put_msg.cc).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// The name a DataVar value carries as message data in detail lines.
inline constexpr const char* kTempDataVarBuffer = "TempDataVarBuffer";

struct PutMsgRun {
  std::string buffer_name;            ///< resolved `Buffer`, or kTempDataVarBuffer with DataVar
  std::optional<std::string> data_var;  ///< resolved `DataVar`
  std::string q;
  std::string qmgr;
  std::optional<std::string> msg_id, correl_id, group_id, msg_seq_number, format;  ///< overrides
  std::string mqmd;
  std::string rfh2;
  std::string connection;

  BuffInfoBlk* buffer = nullptr;     ///< the test's buffer (without DataVar)
  VarInfoBlk* data_source = nullptr;  ///< the DataVar variable (its value text is the data)
  QueueInfoBlk* queue = nullptr;
  ConnectionDefBlk* conn = nullptr;
};

}  // namespace korvane
