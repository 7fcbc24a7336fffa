// The database schema of a queue manager (docs/design/kqm-store.md) and the standard objects of a new one.
#ifndef KQM_STORE_SCHEMA_H_
#define KQM_STORE_SCHEMA_H_

#include <cstdint>
#include <string>

#include "kqm/store/status.h"

namespace kqm {

class Database;

/// The format version written to meta('format'). Store::Open brings a store of version 1 to 4
/// to this one (docs/design/kqm-store.md) and refuses other versions.
constexpr int kStoreFormatVersion = 5;

/// Creates the tables, the queue-manager row and the standard objects, in one write transaction.
/// MQRC_OBJECT_ALREADY_EXISTS (2100) when the database already holds a queue manager.
Status CreateSchema(Database* db, const std::string& qmgr_name, int32_t ccsid);

/// Checks that the database holds a queue manager of the current format, migrating one of format
/// 1 to 4 (2058 for anything else; the reason of the failure when a migration cannot be written).
Status CheckSchema(Database* db);

}  // namespace kqm

#endif  // KQM_STORE_SCHEMA_H_
