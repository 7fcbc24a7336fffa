// Covered by connection_lookup_test.cc.
#include "harness/mq/connection_lookup.h"

#include "harness/core/connection_def_blk.h"

namespace korvane {

ConnectionDefBlk* FindConnection(const ConnectionList& connections, std::optional<std::string_view> name) {
  // Turned away before the search, since an empty name would otherwise match a connection whose
  // own name is empty.
  if (!name || name->empty()) return nullptr;
  for (const std::unique_ptr<ConnectionDefBlk>& connection : connections) {
    // Null entries are passed over.
    if (connection && connection->name == *name) return connection.get();
  }
  return nullptr;
}

}  // namespace korvane
