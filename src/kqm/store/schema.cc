// Schema creation and the standard objects. The layout is described in docs/design/kqm-store.md.
#include "kqm/store/schema.h"

#include <cmqc.h>
#include <time.h>

#include "kqm/store/database.h"
#include "kqm/store/message_keys.h"
#include "kqm/store/object_defs.h"
#include "kqm/store/queue_rows.h"

namespace kqm {
namespace {

const char kTables[] = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS generation(id INTEGER PRIMARY KEY CHECK (id = 1), value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS qmgr(
  id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL, ccsid INTEGER, maxmsgl INTEGER,
  deadq TEXT, defxmitq TEXT, descr TEXT, cmdserv INTEGER, crdate TEXT, crtime TEXT);
CREATE TABLE IF NOT EXISTS queues(
  id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, type INTEGER NOT NULL,
  descr TEXT, maxdepth INTEGER, maxmsgl INTEGER, defpsist INTEGER, defprty INTEGER,
  get_enabled INTEGER, put_enabled INTEGER, usage INTEGER, deftype INTEGER, target TEXT,
  rname TEXT, rqmname TEXT, xmitq TEXT, owner INTEGER, depth INTEGER NOT NULL DEFAULT 0,
  trigctl INTEGER NOT NULL DEFAULT 0, trigtype INTEGER NOT NULL DEFAULT 1,
  trigdpth INTEGER NOT NULL DEFAULT 1, trigmpri INTEGER NOT NULL DEFAULT 0,
  trigdata TEXT NOT NULL DEFAULT '', initq TEXT NOT NULL DEFAULT '',
  process TEXT NOT NULL DEFAULT '', propctl INTEGER NOT NULL DEFAULT 0,
  slot INTEGER NOT NULL DEFAULT 0, next_msg INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS processes(
  name TEXT PRIMARY KEY, descr TEXT NOT NULL, appltype INTEGER NOT NULL, applicid TEXT NOT NULL,
  envrdata TEXT NOT NULL, userdata TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS connections(
  id INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER NOT NULL, start_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS opens(
  id INTEGER PRIMARY KEY AUTOINCREMENT, conn INTEGER NOT NULL, queue INTEGER NOT NULL,
  input INTEGER NOT NULL, output INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS opens_queue ON opens(queue);
CREATE INDEX IF NOT EXISTS opens_conn ON opens(conn);
)sql";

// The messages (format 5). A message's seq is its key (kqm/store/message_keys.h): its queue's slot,
// its priority and its number on the queue, so the table is in get order and a put or a get of a
// message changes one row of it and the queue's row (its depth and its counter). Messages held by
// a unit of work (state 1 put, 2 got, 3 a trigger message) wait in `pending` under the same key,
// so the available ones need no state. The MsgId index holds only the messages whose MsgId does
// not carry their key, the CorrelId index only the messages that have one.
static_assert(kKeySlotShift == 47 && kKeyPriorityShift == 43, "the SQL below writes the key shifts");
const char kMessageTables[] = R"sql(
CREATE UNIQUE INDEX IF NOT EXISTS queues_slot ON queues(slot);
CREATE TABLE IF NOT EXISTS slots(slot INTEGER PRIMARY KEY, next_msg INTEGER NOT NULL);
CREATE TRIGGER IF NOT EXISTS queues_slot_kept AFTER DELETE ON queues BEGIN
  INSERT OR REPLACE INTO slots(slot, next_msg) VALUES(OLD.slot, OLD.next_msg);
END;
CREATE TABLE IF NOT EXISTS messages(
  seq INTEGER PRIMARY KEY, persistent INTEGER NOT NULL, own_msgid INTEGER NOT NULL,
  msgid BLOB NOT NULL, correlid BLOB NOT NULL, groupid BLOB NOT NULL, seqno INTEGER NOT NULL,
  backout INTEGER NOT NULL, md BLOB NOT NULL, data BLOB NOT NULL, expires INTEGER);
CREATE INDEX IF NOT EXISTS messages_msgid ON messages(msgid) WHERE own_msgid = 0;
CREATE INDEX IF NOT EXISTS messages_correlid ON messages(correlid) WHERE correlid != zeroblob(24);
CREATE INDEX IF NOT EXISTS messages_expiry ON messages(seq >> 47, expires) WHERE expires IS NOT NULL;
CREATE TABLE IF NOT EXISTS pending(
  seq INTEGER PRIMARY KEY, state INTEGER NOT NULL, uow INTEGER NOT NULL,
  persistent INTEGER NOT NULL, own_msgid INTEGER NOT NULL,
  msgid BLOB NOT NULL, correlid BLOB NOT NULL, groupid BLOB NOT NULL, seqno INTEGER NOT NULL,
  backout INTEGER NOT NULL, md BLOB NOT NULL, data BLOB NOT NULL, expires INTEGER);
CREATE INDEX IF NOT EXISTS pending_uow ON pending(uow);
CREATE TRIGGER IF NOT EXISTS messages_depth_in AFTER INSERT ON messages BEGIN
  UPDATE queues SET depth = depth + 1 WHERE slot = NEW.seq >> 47;
END;
CREATE TRIGGER IF NOT EXISTS messages_depth_out AFTER DELETE ON messages BEGIN
  UPDATE queues SET depth = depth - 1 WHERE slot = OLD.seq >> 47;
END;
CREATE TRIGGER IF NOT EXISTS pending_depth_in AFTER INSERT ON pending BEGIN
  UPDATE queues SET depth = depth + 1 WHERE slot = NEW.seq >> 47;
END;
CREATE TRIGGER IF NOT EXISTS pending_depth_out AFTER DELETE ON pending BEGIN
  UPDATE queues SET depth = depth - 1 WHERE slot = OLD.seq >> 47;
END;
)sql";

// Format 4 to 5: every queue gets a slot (in the order of definition) and the messages their
// keys, numbered on each queue in their old order; the messages of units of work move to
// `pending`. Every MsgId is indexed (none carries its key yet).
const char kFormat4To5Before[] = R"sql(
DROP TRIGGER IF EXISTS messages_depth_in;
DROP TRIGGER IF EXISTS messages_depth_out;
DROP INDEX IF EXISTS messages_order;
DROP INDEX IF EXISTS messages_msgid;
DROP INDEX IF EXISTS messages_correlid;
DROP INDEX IF EXISTS messages_uow;
DROP INDEX IF EXISTS messages_expiry;
ALTER TABLE messages RENAME TO messages_v4;
UPDATE queues SET slot = (SELECT count(*) FROM queues q WHERE q.id <= queues.id), depth = 0;
)sql";
const char kFormat4To5After[] = R"sql(
CREATE TEMP TABLE keyed AS
  SELECT (q.slot << 47) | ((9 - m.priority) << 43) |
         row_number() OVER (PARTITION BY m.queue ORDER BY m.seq) AS key, m.*
  FROM messages_v4 m JOIN queues q ON q.id = m.queue;
INSERT INTO messages(seq, persistent, own_msgid, msgid, correlid, groupid, seqno, backout, md,
                     data, expires)
  SELECT key, persistent, 0, msgid, correlid, groupid, seqno, backout, md, data, expires
  FROM keyed WHERE state = 0;
INSERT INTO pending(seq, state, uow, persistent, own_msgid, msgid, correlid, groupid, seqno,
                    backout, md, data, expires)
  SELECT key, state, uow, persistent, 0, msgid, correlid, groupid, seqno, backout, md, data, expires
  FROM keyed WHERE state != 0;
UPDATE queues SET next_msg = 1 + (SELECT count(*) FROM messages_v4 m WHERE m.queue = queues.id);
DROP TABLE keyed;
DROP TABLE messages_v4;
DELETE FROM sqlite_sequence WHERE name IN ('messages', 'messages_v4');
UPDATE meta SET value = '5' WHERE key = 'format';
)sql";

// Format 1 indexed every message by CorrelId; format 2 indexes only the messages that have one
// (a get matches a CorrelId only when it is not all zeros), so a put and a get of a message
// without one write one index page less each.
const char kFormat1To2[] = R"sql(
DROP INDEX IF EXISTS messages_correlid;
CREATE INDEX messages_correlid ON messages(queue, correlid, state, priority DESC, seq)
  WHERE correlid != zeroblob(24);
UPDATE meta SET value = '2' WHERE key = 'format';
)sql";

// Format 3 adds triggering: the trigger attributes of the queues (with their defaults: NOTRIGGER,
// FIRST, 1, 0, blanks) and the process definitions.
struct AddedColumn {
  const char* name;
  const char* sql;
};
constexpr AddedColumn kFormat3Columns[] = {
    {"trigctl", "ALTER TABLE queues ADD COLUMN trigctl INTEGER NOT NULL DEFAULT 0"},
    {"trigtype", "ALTER TABLE queues ADD COLUMN trigtype INTEGER NOT NULL DEFAULT 1"},
    {"trigdpth", "ALTER TABLE queues ADD COLUMN trigdpth INTEGER NOT NULL DEFAULT 1"},
    {"trigmpri", "ALTER TABLE queues ADD COLUMN trigmpri INTEGER NOT NULL DEFAULT 0"},
    {"trigdata", "ALTER TABLE queues ADD COLUMN trigdata TEXT NOT NULL DEFAULT ''"},
    {"initq", "ALTER TABLE queues ADD COLUMN initq TEXT NOT NULL DEFAULT ''"},
    {"process", "ALTER TABLE queues ADD COLUMN process TEXT NOT NULL DEFAULT ''"},
};
const char kFormat3Processes[] = R"sql(
CREATE TABLE IF NOT EXISTS processes(
  name TEXT PRIMARY KEY, descr TEXT NOT NULL, appltype INTEGER NOT NULL, applicid TEXT NOT NULL,
  envrdata TEXT NOT NULL, userdata TEXT NOT NULL) WITHOUT ROWID;
UPDATE meta SET value = '3' WHERE key = 'format';
)sql";

// Format 4 adds the queues' PROPCTL (default COMPAT, what every queue behaved as before).
constexpr AddedColumn kFormat4Columns[] = {
    {"propctl", "ALTER TABLE queues ADD COLUMN propctl INTEGER NOT NULL DEFAULT 0"},
};

// Format 5 adds the queues' message slots and counters.
constexpr AddedColumn kFormat5Columns[] = {
    {"slot", "ALTER TABLE queues ADD COLUMN slot INTEGER NOT NULL DEFAULT 0"},
    {"next_msg", "ALTER TABLE queues ADD COLUMN next_msg INTEGER NOT NULL DEFAULT 1"},
};

// Adds the `columns` the queues table does not have yet; a column already there is kept.
template <size_t N>
Status AddQueueColumns(Database* db, const AddedColumn (&columns)[N]) {
  for (const AddedColumn& column : columns) {
    Status s;
    Statement* st = db->Prepare("SELECT count(*) FROM pragma_table_info('queues') WHERE name = ?1", &s);
    if (!st) return s;
    st->BindText(1, column.name);
    bool present = st->Step() == SQLITE_ROW && st->Int(0) > 0;
    st->Reset();
    if (!present && !(s = db->Exec(column.sql)).ok()) return s;
  }
  return Status::OK();
}

// Format 2 to 3, in the caller's transaction.
Status Format2To3(Database* db) {
  Status s = AddQueueColumns(db, kFormat3Columns);
  if (s.ok()) s = db->Exec(kFormat3Processes);
  if (s.ok()) s = BumpGeneration(db);  // cached queue definitions gain the trigger attributes
  return s;
}

// Format 3 to 4, in the caller's transaction.
Status Format3To4(Database* db) {
  Status s = AddQueueColumns(db, kFormat4Columns);
  if (s.ok()) s = db->Exec("UPDATE meta SET value = '4' WHERE key = 'format'");
  if (s.ok()) s = BumpGeneration(db);  // cached queue definitions gain PROPCTL
  return s;
}

// Format 4 to 5, in the caller's transaction.
Status Format4To5(Database* db) {
  Status s = AddQueueColumns(db, kFormat5Columns);
  if (s.ok()) s = db->Exec(kFormat4To5Before);
  if (s.ok()) s = db->Exec(kMessageTables);
  if (s.ok()) s = db->Exec(kFormat4To5After);
  if (s.ok()) s = BumpGeneration(db);  // cached queue rows gain their slots
  return s;
}

// Brings a store of an older format to the current one, in one write transaction (so a store is
// either migrated whole or left as it was); another process may have done it meanwhile.
Status MigrateOldFormat(Database* db, const std::string& old_format) {
  Transaction txn(db);
  Status s = txn.Begin(true);
  std::string format;
  if (s.ok()) {
    Statement* st = db->Prepare("SELECT value FROM meta WHERE key = 'format'", &s);
    if (st && st->Step() == SQLITE_ROW) format = st->Text(0);
    if (st) st->Reset();
  }
  if (s.ok() && format == "1") {
    s = db->Exec(kFormat1To2);
    format = "2";
  }
  if (s.ok() && format == "2") {
    s = Format2To3(db);
    format = "3";
  }
  if (s.ok() && format == "3") {
    s = Format3To4(db);
    format = "4";
  }
  if (s.ok() && format == "4") s = Format4To5(db);
  if (s.ok()) s = txn.Commit();
  if (!s.ok()) {
    return Status::Error(s.reason(), "queue manager database of format version " + old_format +
                                         " could not be brought to version " +
                                         std::to_string(kStoreFormatVersion) + ": " + s.text());
  }
  return Status::OK();
}

std::string Now(const char* format) {
  time_t t = time(nullptr);
  struct tm tm;
  localtime_r(&t, &tm);
  char buf[32];
  strftime(buf, sizeof buf, format, &tm);
  return buf;
}

}  // namespace

Status CreateSchema(Database* db, const std::string& qmgr_name, int32_t ccsid) {
  Transaction txn(db);
  Status s = txn.Begin(true);
  if (!s.ok()) return s;
  s = db->Exec(kTables);
  if (s.ok()) s = db->Exec(kMessageTables);
  if (!s.ok()) return s;
  Statement* st = db->Prepare("SELECT count(*) FROM qmgr", &s);
  if (!st) return s;
  if (st->Step() == SQLITE_ROW && st->Int(0) > 0) {
    return Status::Error(MQRC_OBJECT_ALREADY_EXISTS, "queue manager " + qmgr_name + " already exists");
  }
  st = db->Prepare("INSERT INTO meta(key, value) VALUES('format', ?1)", &s);
  if (!st) return s;
  st->BindText(1, std::to_string(kStoreFormatVersion));
  if (st->Step() != SQLITE_DONE) return db->Error("meta");
  if (!(s = db->Exec("INSERT INTO generation(id, value) VALUES(1, 0)")).ok()) return s;
  st = db->Prepare(
      "INSERT INTO qmgr(id, name, ccsid, maxmsgl, deadq, defxmitq, descr, cmdserv, crdate, crtime)"
      " VALUES(1, ?1, ?2, ?3, ?4, '', '', 1, ?5, ?6)",
      &s);
  if (!st) return s;
  st->BindText(1, qmgr_name).Bind(2, ccsid).Bind(3, kDefaultMaxMsgLength);
  st->BindText(4, "SYSTEM.DEAD.LETTER.QUEUE");
  st->BindText(5, Now("%Y-%m-%d")).BindText(6, Now("%H.%M.%S"));
  if (st->Step() != SQLITE_DONE) return db->Error("qmgr");

  QueueDef local = QueueDef::Defaults("SYSTEM.DEFAULT.LOCAL.QUEUE", QueueType::kLocal);
  QueueDef model = QueueDef::Defaults("SYSTEM.DEFAULT.MODEL.QUEUE", QueueType::kModel);
  QueueDef reply = QueueDef::Defaults("SYSTEM.MQSC.REPLY.QUEUE", QueueType::kModel);
  reply.maxmsgl = kDefaultMaxMsgLength;
  QueueDef command = QueueDef::Defaults("SYSTEM.ADMIN.COMMAND.QUEUE", QueueType::kLocal);
  QueueDef dead = QueueDef::Defaults("SYSTEM.DEAD.LETTER.QUEUE", QueueType::kLocal);
  QueueDef in = QueueDef::Defaults("KORVANE.IN", QueueType::kLocal);
  QueueDef out = QueueDef::Defaults("KORVANE.OUT", QueueType::kLocal);
  for (const QueueDef* def : {&local, &model, &reply, &command, &dead, &in, &out}) {
    s = InsertQueueRow(db, *def, 0);
    if (!s.ok()) return s;
  }
  return txn.Commit();
}

Status CheckSchema(Database* db) {
  Status s;
  Statement* st = db->Prepare("SELECT value FROM meta WHERE key = 'format'", &s);
  // (A failure to prepare or read is in the error log already.)
  if (!st) return Status::Error(MQRC_Q_MGR_NAME_ERROR, "not a queue manager database: " + s.text());
  int rc = st->Step();
  if (rc != SQLITE_ROW) {
    if (rc == SQLITE_DONE) {
      return db->Record(Status::Error(MQRC_Q_MGR_NAME_ERROR, "not a queue manager database"));
    }
    s = db->Error("read the format");
    return Status::Error(s.reason(), "not a queue manager database: " + s.text());
  }
  std::string format = st->Text(0);
  st->Reset();
  if (format == "1" || format == "2" || format == "3" || format == "4") return MigrateOldFormat(db, format);
  if (format != std::to_string(kStoreFormatVersion)) {
    return db->Record(Status::Error(MQRC_Q_MGR_NAME_ERROR,
                                    "queue manager database of another format version"));
  }
  return Status::OK();
}

}  // namespace kqm
