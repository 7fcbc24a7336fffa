// Creating, listing and deleting queue managers under the data root, and the default queue manager.
//
// A new queue manager gets its database (docs/design/kqm-store.md) and the standard objects:
// SYSTEM.DEFAULT.LOCAL.QUEUE, SYSTEM.DEFAULT.MODEL.QUEUE, SYSTEM.MQSC.REPLY.QUEUE,
// SYSTEM.ADMIN.COMMAND.QUEUE, SYSTEM.DEAD.LETTER.QUEUE (its DEADQ), KORVANE.IN and KORVANE.OUT.
// Thread-safe; safe against other processes doing the same at the same time.
#ifndef KQM_STORE_QUEUE_MANAGERS_H_
#define KQM_STORE_QUEUE_MANAGERS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kqm/store/object_defs.h"
#include "kqm/store/status.h"

namespace kqm {

/// The queue manager that MQCONN creates when asked for the default and none exists.
constexpr const char* kImplicitQueueManagerName = "KORVANE.QM";

struct CreateOptions {
  int32_t ccsid = kDefaultCcsid;  // the queue manager's CCSID
  bool make_default = false;      // also make it the default queue manager
};

/// Creates queue manager `name`. 2058 for a bad name, MQRC_OBJECT_ALREADY_EXISTS (2100) when it
/// exists, MQRC_RESOURCE_PROBLEM (2102) when the folder or database cannot be made.
Status CreateQueueManager(const std::string& name, const CreateOptions& options);

/// Deletes queue manager `name` with all its queues and messages (2058 when unknown; 2042 while a
/// live process is connected to it). If it was the default, there is no default afterwards.
Status DeleteQueueManager(const std::string& name);

/// The names of the queue managers under the data root, sorted.
Status ListQueueManagers(std::vector<std::string>* names);

/// True when queue manager `name` exists (has a database under the data root).
bool QueueManagerExists(const std::string& name);

/// The default queue manager's name; nullopt when none is set or the named one no longer exists.
Status GetDefaultQueueManager(std::optional<std::string>* name);

/// Makes `name` (which must exist) the default queue manager.
Status SetDefaultQueueManager(const std::string& name);

/// The queue manager that a blank name stands for: the default one; when there is none,
/// KORVANE.QM, created with the standard objects (if it is missing) and made the default.
Status DefaultOrImplicitQueueManager(std::string* name);

}  // namespace kqm

#endif  // KQM_STORE_QUEUE_MANAGERS_H_
