// Placeholder for the command server: leaves every request on SYSTEM.ADMIN.COMMAND.QUEUE.
// The command server proper replaces this file with its own definition of ServeCommandRequest
// (declared in cmdserver/command_server.h) and deletes it.
#include "kqm/cmdserver/command_server.h"

namespace kqm {

bool ServeCommandRequest(Store*, const MQMD&, std::string_view) { return false; }

}  // namespace kqm
