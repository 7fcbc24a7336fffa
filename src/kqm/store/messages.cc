// Message rows, connections, open handles and units of work.
#include "kqm/store/messages.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "kqm/store/database.h"
#include "kqm/store/process_info.h"
#include "kqm/store/queue_rows.h"

namespace kqm {
namespace {

bool Done(Statement* st) {
  int rc = st->Step();
  st->Reset();
  return rc == SQLITE_DONE;
}

// Runs one parameterless-by-conn statement: `sql` with ?1 bound to `id`.
Status RunWithId(Database* db, const char* sql, int64_t id) {
  Status s;
  Statement* st = db->Prepare(sql, &s);
  if (!st) return s;
  st->Bind(1, id);
  if (!Done(st)) return db->Error("update");
  return Status::OK();
}

// Trigger messages held by a unit of work become available however it ends.
constexpr const char* kReleaseTriggerMessages =
    "UPDATE messages SET state = 0, uow = NULL WHERE uow = ?1 AND state = 3";

// The work of ending a connection, inside the caller's write transaction.
Status EndConnectionInTxn(Database* db, int64_t id) {
  db->NoteAvailable(-1);  // messages it had got come back
  Status s = RunWithId(db, "DELETE FROM messages WHERE uow = ?1 AND state = 1", id);
  if (s.ok()) {
    s = RunWithId(db,
                  "UPDATE messages SET state = 0, uow = NULL, backout = backout + 1"
                  " WHERE uow = ?1 AND state = 2",
                  id);
  }
  if (s.ok()) s = RunWithId(db, kReleaseTriggerMessages, id);
  if (s.ok()) s = RunWithId(db, "DELETE FROM opens WHERE conn = ?1", id);
  if (s.ok()) {
    s = RunWithId(db,
                  "DELETE FROM messages WHERE queue IN (SELECT id FROM queues WHERE owner = ?1)",
                  id);
  }
  if (s.ok()) {
    s = RunWithId(db, "DELETE FROM opens WHERE queue IN (SELECT id FROM queues WHERE owner = ?1)",
                  id);
  }
  if (s.ok()) s = RunWithId(db, "DELETE FROM queues WHERE owner = ?1", id);
  if (s.ok()) s = BumpGeneration(db);
  if (s.ok()) s = RunWithId(db, "DELETE FROM connections WHERE id = ?1", id);
  return s;
}

// Wall-clock milliseconds: expiry times are shared by every process.
int64_t NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

struct ConnectionRow {
  int64_t id;
  int64_t pid;
  int64_t start_time;
};

Status ReadConnections(Database* db, std::vector<ConnectionRow>* rows) {
  Status s;
  Statement* st = db->Prepare("SELECT id, pid, start_time FROM connections", &s);
  if (!st) return s;
  int rc;
  while ((rc = st->Step()) == SQLITE_ROW) rows->push_back({st->Int(0), st->Int(1), st->Int(2)});
  st->Reset();
  if (rc != SQLITE_DONE) return db->Error("connections");
  return Status::OK();
}

// The SQL of FindMessage for each combination of match flags (bit 0 msg id, 1 correl id, 2 group
// id, 3 sequence number, 4 after a position within its priority, 5 exact seq, 6 below a priority).
// Built once from fixed fragments. The position after a browse cursor is looked for in two index
// range scans (the rest of its priority, then the lower priorities), so that browsing a deep queue
// costs the same at every step.
const char* FindSql(int flags) {
  static const std::array<std::string, 128> sqls = [] {
    std::array<std::string, 128> result;
    for (int f = 0; f < 128; f++) {
      std::string sql =
          "SELECT seq, priority, persistent, backout, md, data, expires FROM messages"
          " WHERE queue = ?1 AND state = 0 AND (expires IS NULL OR expires > ?9)";
      if (f & 1) sql += " AND msgid = ?2";
      // (The second term lets SQLite use the partial index of the CorrelIds that are set.)
      if (f & 2) sql += " AND correlid = ?3 AND correlid != zeroblob(24)";
      if (f & 4) sql += " AND groupid = ?4";
      if (f & 8) sql += " AND seqno = ?5";
      if (f & 16) sql += " AND priority = ?6 AND seq > ?7";
      if (f & 32) sql += " AND seq = ?8";
      if (f & 64) sql += " AND priority < ?6";
      sql += " ORDER BY priority DESC, seq LIMIT 1";
      result[f] = sql;
    }
    return result;
  }();
  return sqls[flags].c_str();
}

void ReadMessageColumns(const Statement& st, StoredMessage* m, int64_t now_ms) {
  m->seq = st.Int(0);
  m->priority = static_cast<int32_t>(st.Int(1));
  m->persistent = st.Int(2) != 0;
  std::string_view md = st.Blob(4);
  memset(&m->md, 0, sizeof m->md);
  memcpy(&m->md, md.data(), std::min(md.size(), sizeof m->md));
  m->md.BackoutCount = static_cast<MQLONG>(st.Int(3));
  if (!st.IsNull(6)) {
    int64_t left = (st.Int(6) - now_ms + 99) / 100;
    m->md.Expiry = static_cast<MQLONG>(std::max<int64_t>(1, left));
  }
  std::string_view data = st.Blob(5);
  m->data.assign(data.data(), data.size());
}

}  // namespace

Status RegisterConnection(Database* db, int64_t* id) {
  Transaction txn(db);
  Status s = txn.Begin(true);
  if (!s.ok()) return s;
  Statement* st = db->Prepare("INSERT INTO connections(pid, start_time) VALUES(?1, ?2)", &s);
  if (!st) return s;
  pid_t pid = getpid();
  st->Bind(1, pid).Bind(2, ProcessStartTime(pid));
  if (!Done(st)) return db->Error("register connection");
  *id = sqlite3_last_insert_rowid(db->raw());
  return txn.Commit();
}

Status EndConnection(Database* db, int64_t id) {
  Transaction txn(db);
  Status s = txn.Begin(true);
  if (!s.ok()) return s;
  s = EndConnectionInTxn(db, id);
  if (!s.ok()) return s;
  return txn.Commit();
}

Status RecoverDeadConnections(Database* db) {
  std::vector<ConnectionRow> rows;
  Status s = ReadConnections(db, &rows);
  if (!s.ok()) return s;
  std::vector<int64_t> dead;
  for (const ConnectionRow& row : rows) {
    if (!ProcessAlive(static_cast<pid_t>(row.pid), row.start_time)) dead.push_back(row.id);
  }
  if (dead.empty()) return Status::OK();
  Transaction txn(db);
  s = txn.Begin(true);
  if (!s.ok()) return s;
  for (int64_t id : dead) {
    s = EndConnectionInTxn(db, id);
    if (!s.ok()) return s;
  }
  return txn.Commit();
}

Status CountLiveConnections(Database* db, int* count) {
  std::vector<ConnectionRow> rows;
  Status s = ReadConnections(db, &rows);
  *count = 0;
  for (const ConnectionRow& row : rows) {
    if (ProcessAlive(static_cast<pid_t>(row.pid), row.start_time)) ++*count;
  }
  return s;
}

Status CommitUnit(Database* db, int64_t uow, int64_t command_queue_id,
                  std::vector<int64_t>* command_requests) {
  command_requests->clear();
  int64_t persistent = 0;
  Status s = db->QueryInt("SELECT count(*) FROM messages WHERE uow = ?1 AND persistent = 1", uow,
                          &persistent);
  if (!s.ok()) return s;
  if (!(s = db->SetSynchronousFull(persistent > 0)).ok()) return s;
  Transaction txn(db);
  s = txn.Begin(true);
  if (!s.ok()) return s;
  if (command_queue_id) {
    Statement* st = db->Prepare(
        "SELECT seq FROM messages WHERE uow = ?1 AND state = 1 AND queue = ?2 ORDER BY seq", &s);
    if (!st) return s;
    st->Bind(1, uow).Bind(2, command_queue_id);
    while (st->Step() == SQLITE_ROW) command_requests->push_back(st->Int(0));
    st->Reset();
  }
  db->NoteAvailable(-1);  // its puts become available
  s = RunWithId(db, "DELETE FROM messages WHERE uow = ?1 AND state = 2", uow);
  if (s.ok()) s = RunWithId(db, "UPDATE messages SET state = 0, uow = NULL WHERE uow = ?1", uow);
  if (s.ok()) s = txn.Commit();
  return s;
}

Status BackoutUnit(Database* db, int64_t uow) {
  Transaction txn(db);
  Status s = txn.Begin(true);
  if (!s.ok()) return s;
  db->NoteAvailable(-1);  // its gets come back
  s = RunWithId(db, "DELETE FROM messages WHERE uow = ?1 AND state = 1", uow);
  if (s.ok()) {
    s = RunWithId(db,
                  "UPDATE messages SET state = 0, uow = NULL, backout = backout + 1"
                  " WHERE uow = ?1 AND state = 2",
                  uow);
  }
  if (s.ok()) s = RunWithId(db, kReleaseTriggerMessages, uow);
  if (!s.ok()) return s;
  return txn.Commit();
}

Status HasUnitWork(Database* db, int64_t uow, bool* has_work) {
  int64_t n = 0;
  Status s = db->QueryInt("SELECT count(*) FROM messages WHERE uow = ?1", uow, &n);
  *has_work = n > 0;
  return s;
}

Status RecordOpen(Database* db, int64_t conn, int64_t queue, int input, bool output, int64_t* id) {
  Status s;
  Statement* st =
      db->Prepare("INSERT INTO opens(conn, queue, input, output) VALUES(?1, ?2, ?3, ?4)", &s);
  if (!st) return s;
  st->Bind(1, conn).Bind(2, queue).Bind(3, input).Bind(4, output);
  if (!Done(st)) return db->Error("record open");
  *id = sqlite3_last_insert_rowid(db->raw());
  return Status::OK();
}

Status InputOpenCounts(Database* db, int64_t queue, int* shared, int* exclusive) {
  Status s;
  Statement* st = db->Prepare(
      "SELECT coalesce(sum(input = 1), 0), coalesce(sum(input = 2), 0) FROM opens WHERE queue = ?1",
      &s);
  if (!st) return s;
  st->Bind(1, queue);
  int rc = st->Step();
  *shared = rc == SQLITE_ROW ? static_cast<int>(st->Int(0)) : 0;
  *exclusive = rc == SQLITE_ROW ? static_cast<int>(st->Int(1)) : 0;
  st->Reset();
  if (rc != SQLITE_ROW) return db->Error("open counts");
  return Status::OK();
}

Status ForgetOpen(Database* db, int64_t open_id) {
  return RunWithId(db, "DELETE FROM opens WHERE id = ?1", open_id);
}

Status QueueDepth(Database* db, int64_t queue, int32_t* depth) {
  int64_t n = 0;
  Status s = db->QueryInt("SELECT depth FROM queues WHERE id = ?1", queue, &n);
  *depth = static_cast<int32_t>(n);
  return s;
}

Status DeleteQueueAndMessages(Database* db, int64_t queue) {
  Status s = RunWithId(db, "DELETE FROM messages WHERE queue = ?1", queue);
  if (s.ok()) s = RunWithId(db, "DELETE FROM opens WHERE queue = ?1", queue);
  if (s.ok()) s = RunWithId(db, "DELETE FROM queues WHERE id = ?1", queue);
  if (s.ok()) s = BumpGeneration(db);
  return s;
}

Status InsertMessage(Database* db, int64_t queue, int32_t priority, bool persistent, const MQMD& md,
                     std::string_view data, int64_t uow, int64_t* seq) {
  Status s = db->CheckPutSpace();
  if (!s.ok()) return s;
  Statement* st = db->Prepare(
      "INSERT INTO messages(queue, priority, state, uow, persistent, msgid, correlid, groupid,"
      " seqno, backout, md, data, expires)"
      " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, ?10, ?11, ?12)",
      &s);
  if (!st) return s;
  st->Bind(1, queue).Bind(2, priority).Bind(3, uow ? kPutPending : kAvailable);
  if (uow) {
    st->Bind(4, uow);
  } else {
    st->BindNull(4);
  }
  st->Bind(5, persistent);
  st->BindBlob(6, md.MsgId, sizeof md.MsgId).BindBlob(7, md.CorrelId, sizeof md.CorrelId);
  st->BindBlob(8, md.GroupId, sizeof md.GroupId).Bind(9, md.MsgSeqNumber);
  st->BindBlob(10, &md, sizeof md).BindBlob(11, data.data(), data.size());
  if (md.Expiry > 0) {
    st->Bind(12, NowMs() + static_cast<int64_t>(md.Expiry) * 100);
  } else {
    st->BindNull(12);
  }
  if (!Done(st)) return db->Error("insert message");
  if (!(s = db->ReserveFileGrowth()).ok()) return s;
  if (!uow) db->NoteAvailable(queue);
  if (seq) *seq = sqlite3_last_insert_rowid(db->raw());
  return Status::OK();
}

namespace {

bool FindWith(Database* db, int64_t queue, const MessageMatch& m, int position_flags,
              StoredMessage* message, Status* status) {
  int flags = (m.msg_id ? 1 : 0) | (m.correl_id ? 2 : 0) | (m.group_id ? 4 : 0) |
              (m.seq_number ? 8 : 0) | (m.exact_seq ? 32 : 0) | position_flags;
  Statement* st = db->Prepare(FindSql(flags), status);
  if (!st) return false;
  st->Bind(1, queue);
  if (m.msg_id) st->BindBlob(2, m.msg_id_value, sizeof m.msg_id_value);
  if (m.correl_id) st->BindBlob(3, m.correl_id_value, sizeof m.correl_id_value);
  if (m.group_id) st->BindBlob(4, m.group_id_value, sizeof m.group_id_value);
  if (m.seq_number) st->Bind(5, m.seq_number_value);
  if (position_flags & 16) st->Bind(6, m.after_priority).Bind(7, m.after_seq);
  if (position_flags & 64) st->Bind(6, m.after_priority);
  if (m.exact_seq) st->Bind(8, m.exact_seq);
  int64_t now = NowMs();
  st->Bind(9, now);
  int rc = st->Step();
  bool found = rc == SQLITE_ROW;
  if (found) ReadMessageColumns(*st, message, now);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) *status = db->Error("find message");
  st->Reset();
  return found;
}

}  // namespace

bool FindMessage(Database* db, int64_t queue, const MessageMatch& m, StoredMessage* message,
                 Status* status) {
  if (!m.after) return FindWith(db, queue, m, 0, message, status);
  if (FindWith(db, queue, m, 16, message, status)) return true;
  if (!status->ok()) return false;
  return FindWith(db, queue, m, 64, message, status);
}

Status DeleteMessage(Database* db, int64_t seq) {
  return RunWithId(db, "DELETE FROM messages WHERE seq = ?1", seq);
}

Status MarkGot(Database* db, int64_t seq, int64_t uow) {
  Status s;
  Statement* st = db->Prepare("UPDATE messages SET state = 2, uow = ?2 WHERE seq = ?1", &s);
  if (!st) return s;
  st->Bind(1, seq).Bind(2, uow);
  if (!Done(st)) return db->Error("mark got");
  return Status::OK();
}

bool ReadMessage(Database* db, int64_t seq, StoredMessage* message, Status* status) {
  Statement* st = db->Prepare(
      "SELECT seq, priority, persistent, backout, md, data, expires FROM messages WHERE seq = ?1",
      status);
  if (!st) return false;
  st->Bind(1, seq);
  int rc = st->Step();
  bool found = rc == SQLITE_ROW;
  if (found) ReadMessageColumns(*st, message, NowMs());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) *status = db->Error("read message");
  st->Reset();
  return found;
}

}  // namespace kqm
