// The kqm admin API, for the kqm tool and for test fixtures (not for applications, which use the
// MQI): create, list and delete queue managers, and run MQSC scripts on one. Results are Status
// values with MQ reason codes; nothing throws. Thread-safe: every call opens what it needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kqm/mqsc/response.h"
#include "kqm/store/status.h"

namespace kqm::admin {

struct QueueManagerInfo {
  std::string name;
  bool is_default = false;
};

/// Creates queue manager `name` with its standard objects (2058 bad name, 2100 when it exists).
Status CreateQueueManager(const std::string& name, int32_t ccsid, bool make_default);
/// Deletes queue manager `name` with everything on it (2058 when unknown).
Status DeleteQueueManager(const std::string& name);
/// Every queue manager under the data root, sorted by name.
Status ListQueueManagers(std::vector<QueueManagerInfo>* managers);

/// One command of a script with its responses.
struct MqscResult {
  int line = 0;          ///< where the command starts in the script, from 1
  std::string command;   ///< the command text (continuations joined)
  std::vector<mqsc::Response> responses;
};

/// Runs every command of `script` on queue manager `name` (2058 when it does not exist). A command
/// that fails does not stop the ones after it.
Status RunMqsc(const std::string& name, std::string_view script, std::vector<MqscResult>* results);

/// Runs `script` and returns all response lines in order (a failed command's error line included);
/// an unknown queue manager gives one line with the reason.
std::vector<std::string> MqscLines(const std::string& name, std::string_view script);

}  // namespace kqm::admin
