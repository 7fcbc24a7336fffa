// Reading and writing rows of the queues table; used inside the caller's transaction.
#ifndef KQM_STORE_QUEUE_ROWS_H_
#define KQM_STORE_QUEUE_ROWS_H_

#include <cstdint>
#include <string>

#include "kqm/store/object_defs.h"
#include "kqm/store/status.h"

namespace kqm {

class Database;

/// A queue as stored: its row id, definition, and for a temporary dynamic queue the connection
/// that created it (0 otherwise).
struct QueueRow {
  int64_t id = 0;
  QueueDef def;
  int64_t owner = 0;
  int64_t slot = 0;  // the range of message keys of the queue (kqm/store/message_keys.h)
};

/// Checks a definition's name and attribute ranges (2046 with a text naming the attribute).
Status ValidateQueueDef(const QueueDef& def);

/// The definitions generation: it grows with every change to a queue definition or to the queue
/// manager's attributes, so that cached definitions are read again only when it moved.
Status ReadGeneration(Database* db, int64_t* generation);
/// Moves the generation on; every writer of the queues or qmgr tables calls it in its transaction.
Status BumpGeneration(Database* db);

/// Inserts a new queue row (the caller has checked that the name is free).
Status InsertQueueRow(Database* db, const QueueDef& def, int64_t owner, int64_t* id = nullptr);
/// Overwrites the attributes of row `id` with `def` (name and type unchanged).
Status UpdateQueueRow(Database* db, int64_t id, const QueueDef& def);
/// Reads queue `name`: true when found; false with `*status` ok when not found.
bool ReadQueueRow(Database* db, const std::string& name, QueueRow* row, Status* status);
/// Reads queue by row id.
bool ReadQueueRowById(Database* db, int64_t id, QueueRow* row, Status* status);

}  // namespace kqm

#endif  // KQM_STORE_QUEUE_ROWS_H_
