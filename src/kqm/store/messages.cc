// Message rows, connections, open handles and units of work.
#include "kqm/store/messages.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "kqm/store/database.h"
#include "kqm/store/message_keys.h"
#include "kqm/store/process_info.h"
#include "kqm/store/queue_rows.h"

namespace kqm {
namespace {

// Runs a statement that yields no rows. A returned row counts as failure just like an error, and
// the reset comes before the result is judged so the prepared statement can be bound again.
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

// The columns a message has in both tables.
#define KQM_MESSAGE_COLUMNS \
  "seq, persistent, own_msgid, msgid, correlid, groupid, seqno, backout, md, data, expires"

// The ends of a unit of work (?1 the connection): its gets come back with BackoutCount + 1, its
// trigger messages become available however it ends, its messages leave `pending`.
constexpr const char* kReturnGot =
    "INSERT INTO messages(" KQM_MESSAGE_COLUMNS ")"
    " SELECT seq, persistent, own_msgid, msgid, correlid, groupid, seqno, backout + 1, md, data,"
    " expires FROM pending WHERE uow = ?1 AND state = 2";
// Copies the backout column unchanged, unlike kReturnGot: a trigger message was never got, so
// ending the unit must not raise its count.
constexpr const char* kReleaseTriggerMessages =
    "INSERT INTO messages(" KQM_MESSAGE_COLUMNS ") SELECT " KQM_MESSAGE_COLUMNS
    " FROM pending WHERE uow = ?1 AND state = 3";
// Leaves out state 2. The messages the unit got are not copied back, so the kForgetUnit that
// follows removes them for good, which is what completes a get.
constexpr const char* kMakePutsAvailable =
    "INSERT INTO messages(" KQM_MESSAGE_COLUMNS ") SELECT " KQM_MESSAGE_COLUMNS
    " FROM pending WHERE uow = ?1 AND state IN (1, 3)";
// Has to run after the copying statements, because it drops the rows they select from.
constexpr const char* kForgetUnit = "DELETE FROM pending WHERE uow = ?1";

// Backs out unit of work `uow` inside the caller's write transaction.
Status BackoutInTxn(Database* db, int64_t uow) {
  // InsertMessage passes a queue id here; -1 is used because one unit may hold messages of several
  // queues.
  db->NoteAvailable(-1);  // its gets come back
  // A message got with backout 2 returns to `messages` with 3, under its old key and so at its old
  // place in get order. Uncommitted puts (state 1) match neither copy and vanish with kForgetUnit.
  Status s = RunWithId(db, kReturnGot, uow);
  if (s.ok()) s = RunWithId(db, kReleaseTriggerMessages, uow);
  if (s.ok()) s = RunWithId(db, kForgetUnit, uow);
  return s;
}

// Deletes every message of the queue of slot `slot`, held ones too.
Status DeleteMessagesOfSlot(Database* db, int64_t slot) {
  // A message keeps its key when it moves between the tables, so one key range finds a queue's
  // messages in both.
  for (const char* sql : {"DELETE FROM messages WHERE seq BETWEEN ?1 AND ?2",
                          "DELETE FROM pending WHERE seq BETWEEN ?1 AND ?2"}) {
    Status s;
    Statement* st = db->Prepare(sql, &s);
    if (!st) return s;
    st->Bind(1, FirstKeyOf(slot)).Bind(2, LastKeyOf(slot));
    if (!Done(st)) return db->Error("delete messages");
  }
  return Status::OK();
}

// The work of ending a connection, inside the caller's write transaction.
Status EndConnectionInTxn(Database* db, int64_t id) {
  // Backing out comes first so that messages got from queues that survive are returned. Those
  // returned to the connection's own temporary queues are deleted with the queues below.
  Status s = BackoutInTxn(db, id);
  if (s.ok()) s = RunWithId(db, "DELETE FROM opens WHERE conn = ?1", id);
  // Its temporary dynamic queues go with their messages.
  std::vector<QueueRow> owned;
  if (s.ok()) {
    Statement* st = db->Prepare("SELECT id, slot FROM queues WHERE owner = ?1", &s);
    if (!st) return s;
    st->Bind(1, id);
    int rc;
    // The rows are gathered before anything is deleted, so `queues` is not changed while this
    // SELECT is still stepping through it. Only id and slot are filled in, which is all
    // DeleteQueueAndMessages uses.
    while ((rc = st->Step()) == SQLITE_ROW) {
      owned.emplace_back();
      owned.back().id = st->Int(0);
      owned.back().slot = st->Int(1);
    }
    st->Reset();
    if (rc != SQLITE_DONE) return db->Error("owned queues");
  }
  for (const QueueRow& queue : owned) {
    if (s.ok()) s = DeleteQueueAndMessages(db, queue);
  }
  if (s.ok()) s = BumpGeneration(db);
  // The connection row goes last, in the same transaction as the rest, so a committed database
  // does not show the connection gone while its work remains.
  if (s.ok()) s = RunWithId(db, "DELETE FROM connections WHERE id = ?1", id);
  return s;
}

// Wall-clock milliseconds: expiry times are shared by every process.
int64_t NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  // Nanoseconds are cut down to whole milliseconds: 12 s and 345678901 ns give 12345.
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The start time goes with the pid because the system reuses pids: a later process with the same
// number must not pass for the one that registered.
struct ConnectionRow {
  int64_t id;
  int64_t pid;
  int64_t start_time;
};

// Appends to `*rows` without clearing it; both callers pass an empty vector.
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

// The SQL of FindMessage for each combination of match flags (bit 0 msg id through the index of
// the MsgIds that do not carry their key, 1 correl id, 2 group id, 3 sequence number, 4 msg id
// carried by the key ?10). Built once from fixed fragments. It looks at the keys from ?1 to ?8:
// the queue's, those after a browse cursor, or the one under it.
const char* FindSql(int flags) {
  // A function-local static is initialised once, even with several threads calling, and the
  // strings are not changed afterwards, so the pointers returned stay valid while the program
  // runs.
  static const std::array<std::string, 32> sqls = [] {
    std::array<std::string, 32> result;
    for (int f = 0; f < 32; f++) {
      // Expired messages are only passed over here, not deleted; ExpiredMessages lists them with
      // the opposite test, `expires <= now`.
      std::string sql =
          "SELECT seq, persistent, backout, md, data, expires FROM messages"
          " WHERE seq BETWEEN ?1 AND ?8 AND (expires IS NULL OR expires > ?9)";
      if (f & 1) sql += " AND msgid = ?2 AND own_msgid = 0";
      // (The second term lets SQLite use the partial index of the CorrelIds that are set.)
      if (f & 2) sql += " AND correlid = ?3 AND correlid != zeroblob(24)";
      if (f & 4) sql += " AND groupid = ?4";
      if (f & 8) sql += " AND seqno = ?5";
      // The key leads straight to one row, and the cursor range above still applies to it.
      // Comparing msgid as well makes sure the whole identifier matches, not just the key inside
      // it.
      if (f & 16) sql += " AND seq = ?10 AND msgid = ?2 AND own_msgid = 1";
      // Ascending key order is get order, since higher priorities have smaller keys; the first row
      // is therefore the one to deliver.
      sql += " ORDER BY seq LIMIT 1";
      result[f] = sql;
    }
    return result;
  }();
  return sqls[flags].c_str();
}

// Reads the columns seq, persistent, backout, md, data, expires.
void ReadMessageColumns(const Statement& st, StoredMessage* m, int64_t now_ms) {
  m->seq = st.Int(0);
  m->persistent = st.Int(1) != 0;
  std::string_view md = st.Blob(3);
  // Clearing first means a stored descriptor shorter than MQMD leaves zeros in the rest, while the
  // min stops a longer one from overrunning the struct.
  memset(&m->md, 0, sizeof m->md);
  memcpy(&m->md, md.data(), std::min(md.size(), sizeof m->md));
  // The count comes from its own column because a backout raises only that column and not the copy
  // inside the stored descriptor.
  m->md.BackoutCount = static_cast<MQLONG>(st.Int(2));
  if (!st.IsNull(5)) {
    // Converts the milliseconds left to tenths of a second, rounded up: 250 ms gives (250 + 99) /
    // 100 = 3. The floor of 1 matters for ReadMessage, which can read a message already past its
    // time. Without an expiry time, the Expiry stored in the descriptor stands.
    int64_t left = (st.Int(5) - now_ms + 99) / 100;
    m->md.Expiry = static_cast<MQLONG>(std::max<int64_t>(1, left));
  }
  std::string_view data = st.Blob(4);
  // The bytes are copied because SQLite's column memory lasts only until the statement is stepped
  // or reset.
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
  // These two values are what RecoverDeadConnections and CountLiveConnections later hand to
  // ProcessAlive.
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

// Reads the connections and checks their processes before opening a write transaction, so the
// usual case of no dead connection takes no write lock. All the dead ones are then ended in one
// transaction.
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
  // If the read fails, the count covers only the rows read before the error, so it means something
  // only with an OK status.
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
  // SQLite does not allow the synchronous level to change inside a transaction, so the persistent
  // messages are counted and the level is set before Begin. One persistent message is enough to
  // ask for the full level, and a unit without any asks for the lower one.
  Status s = db->QueryInt("SELECT count(*) FROM pending WHERE uow = ?1 AND persistent = 1", uow,
                          &persistent);
  if (!s.ok()) return s;
  if (!(s = db->SetSynchronousFull(persistent > 0)).ok()) return s;
  Transaction txn(db);
  s = txn.Begin(true);
  if (!s.ok()) return s;
  if (command_queue_id) {
    QueueRow command_queue;
    // False with an OK status means there is no such queue; the commit then goes on and reports no
    // command requests.
    if (!ReadQueueRowById(db, command_queue_id, &command_queue, &s)) {
      if (!s.ok()) return s;
    } else {
      // Must run before the unit's rows leave `pending`, since afterwards nothing tells which
      // messages this unit put. State 1 leaves out gets and trigger messages, and the order by seq
      // is get order.
      Statement* st = db->Prepare(
          "SELECT seq FROM pending WHERE uow = ?1 AND state = 1 AND seq BETWEEN ?2 AND ?3"
          " ORDER BY seq",
          &s);
      if (!st) return s;
      st->Bind(1, uow).Bind(2, FirstKeyOf(command_queue.slot)).Bind(3, LastKeyOf(command_queue.slot));
      while (st->Step() == SQLITE_ROW) command_requests->push_back(st->Int(0));
      st->Reset();
    }
  }
  db->NoteAvailable(-1);  // its puts become available
  // Puts and trigger messages move to `messages`, then the rest of the unit, its gets, is dropped
  // with its rows. `*command_requests` is already filled by now, so callers should use it only
  // when the returned status is OK.
  s = RunWithId(db, kMakePutsAvailable, uow);
  if (s.ok()) s = RunWithId(db, kForgetUnit, uow);
  if (s.ok()) s = txn.Commit();
  return s;
}

Status BackoutUnit(Database* db, int64_t uow) {
  Transaction txn(db);
  Status s = txn.Begin(true);
  if (!s.ok()) return s;
  s = BackoutInTxn(db, uow);
  if (!s.ok()) return s;
  return txn.Commit();
}

Status HasUnitWork(Database* db, int64_t uow, bool* has_work) {
  int64_t n = 0;
  // Counts rows of every state, so a unit that has only got messages also has work.
  Status s = db->QueryInt("SELECT count(*) FROM pending WHERE uow = ?1", uow, &n);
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
  // Each comparison yields 0 or 1, so the sums count handles. A sum over no rows is NULL, which
  // coalesce turns into 0. An aggregate without GROUP BY gives exactly one row, so getting none is
  // an error even for a queue nobody has open.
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
  // Deleting an id that is not there still returns OK, as RunWithId does not look at how many rows
  // changed.
  return RunWithId(db, "DELETE FROM opens WHERE id = ?1", open_id);
}

Status QueueDepth(Database* db, int64_t queue, int32_t* depth) {
  int64_t n = 0;
  // Reads a stored number instead of counting rows, so the cost does not grow with the queue.
  Status s = db->QueryInt("SELECT depth FROM queues WHERE id = ?1", queue, &n);
  *depth = static_cast<int32_t>(n);
  return s;
}

namespace {

// Runs `sql`, a count of the messages with keys from ?1 to ?2, at most ?3 (-1: all).
Status CountKeys(Database* db, const char* sql, int64_t first, int64_t last, int64_t limit,
                 int64_t* count) {
  Status s;
  Statement* st = db->Prepare(sql, &s);
  if (!st) return s;
  // SQLite takes a negative LIMIT as no limit, which is how -1 counts everything.
  st->Bind(1, first).Bind(2, last).Bind(3, limit);
  int rc = st->Step();
  *count = rc == SQLITE_ROW ? st->Int(0) : 0;
  st->Reset();
  if (rc != SQLITE_ROW) return db->Error("count messages");
  return Status::OK();
}

}  // namespace

Status HeldMessageCount(Database* db, const QueueRow& queue, int32_t* count) {
  int64_t n = 0;
  Status s = CountKeys(db,
                       "SELECT count(*) FROM (SELECT 1 FROM pending WHERE seq BETWEEN ?1 AND ?2"
                       " LIMIT ?3)",
                       FirstKeyOf(queue.slot), LastKeyOf(queue.slot), -1, &n);
  *count = static_cast<int32_t>(n);
  return s;
}

// Messages held in `pending` stay, so a message some unit has got can reappear on the cleared
// queue if that unit is backed out.
Status ClearMessages(Database* db, const QueueRow& queue) {
  Status s;
  Statement* st = db->Prepare("DELETE FROM messages WHERE seq BETWEEN ?1 AND ?2", &s);
  if (!st) return s;
  st->Bind(1, FirstKeyOf(queue.slot)).Bind(2, LastKeyOf(queue.slot));
  if (!Done(st)) return db->Error("clear queue");
  return Status::OK();
}

Status CountMessagesAtLeast(Database* db, const QueueRow& queue, int32_t priority, int64_t limit,
                            int64_t* count) {
  // The limit sits inside the subquery so that it stops the reading of rows; on the outer count,
  // which is a single row, it would save nothing. With limit 1 the scan ends at the first message
  // found. Both tables are read, so held messages count.
  return CountKeys(db,
                   "SELECT count(*) FROM (SELECT 1 FROM messages WHERE seq BETWEEN ?1 AND ?2"
                   " UNION ALL SELECT 1 FROM pending WHERE seq BETWEEN ?1 AND ?2 LIMIT ?3)",
                   FirstKeyOf(queue.slot), LastKeyAtLeast(queue.slot, priority), limit, count);
}

Status ExpiredMessages(Database* db, const QueueRow& queue, std::vector<int64_t>* seqs) {
  static_assert(kKeySlotShift == 47, "the SQL below writes the slot's shift");
  seqs->clear();
  Status s;
  // Shifting the key right by 47 leaves its slot: slot 3 takes in the keys from 3 * 2^47 up to 4 *
  // 2^47 - 1. This only lists keys; deleting them is left to the caller.
  Statement* st = db->Prepare(
      "SELECT seq FROM messages WHERE seq >> 47 = ?1 AND expires <= ?2 AND expires IS NOT NULL",
      &s);
  if (!st) return s;
  st->Bind(1, queue.slot).Bind(2, NowMs());
  int rc;
  while ((rc = st->Step()) == SQLITE_ROW) seqs->push_back(st->Int(0));
  st->Reset();
  if (rc != SQLITE_DONE) return db->Error("expired messages");
  return Status::OK();
}

Status HoldAsTriggerMessage(Database* db, int64_t seq) {
  // The test on state 1 keeps a got message from being turned into a trigger message. When no row
  // matches, nothing changes and the result is still OK.
  return RunWithId(db, "UPDATE pending SET state = 3 WHERE seq = ?1 AND state = 1", seq);
}

Status DeleteQueueAndMessages(Database* db, const QueueRow& queue) {
  // Also removes messages held by the units of other connections; when those units end, they find
  // no rows of this queue left to move.
  Status s = DeleteMessagesOfSlot(db, queue.slot);
  if (s.ok()) s = RunWithId(db, "DELETE FROM opens WHERE queue = ?1", queue.id);
  if (s.ok()) s = RunWithId(db, "DELETE FROM queues WHERE id = ?1", queue.id);
  if (s.ok()) s = BumpGeneration(db);
  return s;
}

Status TakeMessageKey(Database* db, const QueueRow& queue, int32_t priority, int64_t* key) {
  // (A read and an update of one row: UPDATE ... RETURNING would make SQLite buffer the result
  // and keep a statement journal, a 64 KiB allocation and release on every put.)
  int64_t counter = 0;
  // The read and the increment are two statements, so they need the caller's write transaction:
  // without it, two processes could read the same counter and build the same key.
  Status s = db->QueryInt("SELECT next_msg FROM queues WHERE id = ?1", queue.id, &counter);
  if (!s.ok()) return s;
  // Checked before the update, so a queue that has run out keeps its counter as it is and each
  // later attempt fails the same way.
  if (counter < 1 || counter > kMaxKeyCounter) {
    return db->Record(Status::Error(MQRC_Q_FULL, "queue " + queue.def.name +
                                                     " has used up its message numbers: define it"
                                                     " again to start them again"));
  }
  if (!(s = RunWithId(db, "UPDATE queues SET next_msg = next_msg + 1 WHERE id = ?1", queue.id)).ok()) {
    return s;
  }
  *key = MessageKey(queue.slot, priority, counter);
  return Status::OK();
}

Status InsertMessage(Database* db, const QueueRow& queue, int32_t priority, bool persistent,
                     const MQMD& md, std::string_view data, int64_t uow, int64_t* seq,
                     int64_t key) {
  // Comes before a key is taken, so a put refused for lack of space uses up no message number.
  Status s = db->CheckPutSpace();
  if (!s.ok()) return s;
  if (!key && !(s = TakeMessageKey(db, queue, priority, &key)).ok()) return s;
  // The literal 0 is the starting backout count. Both forms number the message columns alike, so
  // the binds below serve either; ?12 exists only in the `pending` form and is bound only for it.
  Statement* st = db->Prepare(
      uow ? "INSERT INTO pending(state, uow, " KQM_MESSAGE_COLUMNS ")"
            " VALUES(1, ?12, ?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8, ?9, ?10)"
          : "INSERT INTO messages(" KQM_MESSAGE_COLUMNS ")"
            " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8, ?9, ?10)",
      &s);
  if (!st) return s;
  // own_msgid is set only if the MsgId carries this message's own key. A message given a copy of
  // another's MsgId has a different key, gets 0, and is found through the index instead.
  st->Bind(1, key).Bind(2, persistent).Bind(3, KeyOfMessageId(md.MsgId) == key);
  st->BindBlob(4, md.MsgId, sizeof md.MsgId).BindBlob(5, md.CorrelId, sizeof md.CorrelId);
  st->BindBlob(6, md.GroupId, sizeof md.GroupId).Bind(7, md.MsgSeqNumber);
  st->BindBlob(8, &md, sizeof md).BindBlob(9, data.data(), data.size());
  if (md.Expiry > 0) {
    // Expiry is in tenths of a second, so 50 becomes 5000 ms from now. The stored time is
    // absolute, so time spent in `pending` counts too.
    st->Bind(10, NowMs() + static_cast<int64_t>(md.Expiry) * 100);
  } else {
    st->BindNull(10);
  }
  if (uow) st->Bind(12, uow);
  if (!Done(st)) return db->Error("insert message");
  // An error here comes after the row was inserted, so the caller must not commit on failure.
  if (!(s = db->ReserveFileGrowth()).ok()) return s;
  // A put in a unit of work cannot be got yet; CommitUnit gives the notice when it makes the
  // message available.
  if (!uow) db->NoteAvailable(queue.id);
  if (seq) *seq = key;
  return Status::OK();
}

namespace {

bool FindWith(Database* db, const QueueRow& queue, const MessageMatch& m, int flags,
              StoredMessage* message, Status* status) {
  flags |= (m.correl_id ? 2 : 0) | (m.group_id ? 4 : 0) | (m.seq_number ? 8 : 0);
  Statement* st = db->Prepare(FindSql(flags), status);
  if (!st) return false;
  int64_t first = FirstKeyOf(queue.slot), last = LastKeyOf(queue.slot);
  // Browsing continues at the next key, and the max keeps the range from starting before this
  // queue's first key.
  if (m.after_seq) first = std::max(first, m.after_seq + 1);
  // An exact key replaces both ends of the range, so it overrides after_seq.
  if (m.exact_seq) first = last = m.exact_seq;
  st->Bind(1, first).Bind(8, last);
  if (m.msg_id) st->BindBlob(2, m.msg_id_value, sizeof m.msg_id_value);
  if (m.correl_id) st->BindBlob(3, m.correl_id_value, sizeof m.correl_id_value);
  if (m.group_id) st->BindBlob(4, m.group_id_value, sizeof m.group_id_value);
  if (m.seq_number) st->Bind(5, m.seq_number_value);
  // One reading of the clock serves both the expiry filter and the time left, so a message that
  // passes the filter has at least 1 ms to go.
  int64_t now = NowMs();
  st->Bind(9, now);
  if (flags & 16) st->Bind(10, KeyOfMessageId(m.msg_id_value));
  int rc = st->Step();
  bool found = rc == SQLITE_ROW;
  // Has to come before the reset, which ends access to the row's columns.
  if (found) ReadMessageColumns(*st, message, now);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) *status = db->Error("find message");
  st->Reset();
  return found;
}

}  // namespace

bool FindMessage(Database* db, const QueueRow& queue, const MessageMatch& m,
                 StoredMessage* message, Status* status) {
  if (!m.msg_id) return FindWith(db, queue, m, 0, message, status);
  // A MsgId is looked for in the index of the MsgIds set by applications and, when it has the
  // form of the queue manager's own, as the key it carries: the first in get order wins.
  bool found = FindWith(db, queue, m, 1, message, status);
  // A zero key means the MsgId does not have the queue manager's form, so the index search was the
  // whole answer. The status is tested as well, so callers must pass one that is OK.
  if (!status->ok() || KeyOfMessageId(m.msg_id_value) == 0) return found;
  // The smaller key comes first in get order. If the MsgId carries key 500, a copy at 300 is
  // returned at once; for a copy at 700 the search by key follows, and the message at 500 wins if
  // it is still available and matches.
  if (found && message->seq < KeyOfMessageId(m.msg_id_value)) return true;
  StoredMessage own;
  if (FindWith(db, queue, m, 16, &own, status)) {
    *message = std::move(own);
    return true;
  }
  return found;
}

Status DeleteMessage(Database* db, int64_t seq) {
  return RunWithId(db, "DELETE FROM messages WHERE seq = ?1", seq);
}

Status MarkGot(Database* db, int64_t seq, int64_t uow) {
  Status s;
  // Copied before it is deleted, with key and backout count unchanged: the key lets a backout
  // restore its place, and the count rises only then. If no available message has this key,
  // nothing moves and the result is OK.
  Statement* st = db->Prepare(
      "INSERT INTO pending(state, uow, " KQM_MESSAGE_COLUMNS ") SELECT 2, ?2, " KQM_MESSAGE_COLUMNS
      " FROM messages WHERE seq = ?1",
      &s);
  if (!st) return s;
  st->Bind(1, seq).Bind(2, uow);
  if (!Done(st)) return db->Error("mark got");
  return DeleteMessage(db, seq);
}

bool ReadMessage(Database* db, int64_t seq, StoredMessage* message, Status* status) {
  // Looks in `messages` first and in `pending` only if that finds nothing. There is no expiry
  // test, so an expired message is still read. False with an OK status means the key is in neither
  // table.
  for (const char* sql :
       {"SELECT seq, persistent, backout, md, data, expires FROM messages WHERE seq = ?1",
        "SELECT seq, persistent, backout, md, data, expires FROM pending WHERE seq = ?1"}) {
    Statement* st = db->Prepare(sql, status);
    if (!st) return false;
    st->Bind(1, seq);
    int rc = st->Step();
    bool found = rc == SQLITE_ROW;
    if (found) ReadMessageColumns(*st, message, NowMs());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) *status = db->Error("read message");
    st->Reset();
    if (found || !status->ok()) return found;
  }
  return false;
}

}  // namespace kqm
