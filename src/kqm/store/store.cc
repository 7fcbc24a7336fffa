// Store: the object API of an open queue manager.
#include "kqm/store/store.h"

#include <cstring>

#include "kqm/store/data_root.h"
#include "kqm/store/database.h"
#include "kqm/store/messages.h"
#include "kqm/store/put_path.h"
#include "kqm/store/queue_managers.h"
#include "kqm/store/queue_rows.h"
#include "kqm/store/schema.h"

namespace kqm {
namespace {

// Carries out the administrative operations and single puts on one open queue manager's database.
// The operations that write share a path: begin a write transaction, read the row they act on
// inside it, refuse if its type, opens or messages forbid the change, write, and commit as the
// last step. Keeping the checks and the write in one transaction means that another process cannot
// open or fill a queue in between. A return before the commit leaves the work uncommitted. Queue
// lookups give false with an ok status for a missing queue, which is then reported through this
// helper.
Status Unknown(const std::string& name) {
  return Status::Error(MQRC_UNKNOWN_OBJECT_NAME, "queue " + name + " does not exist");
}

// Names the stored type first and the requested one second, as in "queue A is a QALIAS, not a
// QLOCAL".
Status WrongType(const QueueRow& row, QueueType wanted) {
  return Status::Error(MQRC_OBJECT_TYPE_ERROR, "queue " + row.def.name + " is a " +
                                                   QueueTypeKeyword(row.def.type) + ", not a " +
                                                   QueueTypeKeyword(wanted));
}

// The SQL must yield one number and take the queue's row id as ?1. The count is written even when
// the query failed, so callers test the status before using it.
Status CountOf(Database* db, int64_t queue, const char* sql, int32_t* count) {
  int64_t n = 0;
  Status s = db->QueryInt(sql, queue, &n);
  *count = static_cast<int32_t>(n);
  return s;
}

// Counts rows whatever their input and output values, so an open for neither still blocks a
// delete.
constexpr const char* kAllOpens = "SELECT count(*) FROM opens WHERE queue = ?1";
constexpr const char* kInputOpens = "SELECT count(*) FROM opens WHERE queue = ?1 AND input > 0";
constexpr const char* kOutputOpens = "SELECT count(*) FROM opens WHERE queue = ?1 AND output = 1";

}  // namespace

// Only takes over the name and the database; the checks and the recovery belong to Open.
Store::Store(std::string name, std::unique_ptr<Database> db)
    : name_(std::move(name)), db_(std::move(db)) {}

// Defined here because deleting through the unique_ptr needs the complete Database type.
Store::~Store() = default;

// The caller's pointer is set only at the very end, so a failed open leaves it as it was.
Status Store::Open(const std::string& name, std::unique_ptr<Store>* store) {
  // The name is checked before a path is built from it.
  if (!IsValidQueueManagerName(name)) {
    return Status::Error(MQRC_Q_MGR_NAME_ERROR, "invalid queue manager name '" + name + "'");
  }
  if (!QueueManagerExists(name)) {
    return Status::Error(MQRC_Q_MGR_NAME_ERROR, "queue manager " + name + " does not exist");
  }
  std::unique_ptr<Database> db;
  Status s = Database::Open(QueueManagerDbPath(name), false, &db);
  if (!s.ok()) return s;
  // This may migrate an older store, so it comes before the recovery, which then meets the current
  // tables.
  s = CheckSchema(db.get());
  if (!s.ok()) return s;
  s = RecoverDeadConnections(db.get());
  // A full disk stops no connection: the work of dead processes, uncommitted, stays out of sight
  // until a later connection or a waiting get can write its backout.
  if (!s.ok() && s.reason() != MQRC_Q_SPACE_NOT_AVAILABLE) return s;
  store->reset(new Store(name, std::move(db)));
  return Status::OK();
}

// Runs as a single read without a transaction of its own. The attributes are written only once the
// row has been found.
Status Store::GetQmgr(QmgrAttrs* a) {
  Status s;
  Statement* st = db_->Prepare(
      "SELECT name, ccsid, maxmsgl, deadq, defxmitq, descr, cmdserv, crdate, crtime FROM qmgr"
      " WHERE id = 1",
      &s);
  if (!st) return s;
  int rc = st->Step();
  if (rc != SQLITE_ROW) {
    st->Reset();
    return rc == SQLITE_DONE ? Status::Error(MQRC_Q_MGR_NAME_ERROR, "no queue manager row")
                             : db_->Error("read qmgr");
  }
  a->name = st->Text(0);
  a->ccsid = static_cast<int32_t>(st->Int(1));
  a->maxmsgl = static_cast<int32_t>(st->Int(2));
  a->deadq = st->Text(3);
  a->defxmitq = st->Text(4);
  a->descr = st->Text(5);
  a->cmdserv = st->Int(6) != 0;
  a->crdate = st->Text(7);
  a->crtime = st->Text(8);
  st->Reset();
  return Status::OK();
}

// Writes the full set of alterable attributes, so a caller changing one must fill in the others
// with their present values. The name and the creation date and time in the argument are ignored.
Status Store::AlterQmgr(const QmgrAttrs& a) {
  if (a.ccsid <= 0 || a.ccsid > 65535) return Status::Error(MQRC_OPTIONS_ERROR, "CCSID out of range");
  // The limits are 32 KB and 100 MB (100 * 1024 * 1024 = 104857600).
  if (a.maxmsgl < 32768 || a.maxmsgl > kMaxMsgLengthLimit) {
    return Status::Error(MQRC_OPTIONS_ERROR, "MAXMSGL out of range (32768-104857600)");
  }
  if (!a.deadq.empty() && !IsValidObjectName(a.deadq)) {
    return Status::Error(MQRC_OPTIONS_ERROR, "invalid DEADQ '" + a.deadq + "'");
  }
  if (!a.defxmitq.empty() && !IsValidObjectName(a.defxmitq)) {
    return Status::Error(MQRC_OPTIONS_ERROR, "invalid DEFXMITQ '" + a.defxmitq + "'");
  }
  if (a.descr.size() > 64) return Status::Error(MQRC_OPTIONS_ERROR, "DESCR longer than 64 characters");
  Transaction txn(db_.get());
  Status s = txn.Begin(true);
  if (!s.ok()) return s;
  Statement* st = db_->Prepare(
      "UPDATE qmgr SET ccsid = ?1, maxmsgl = ?2, deadq = ?3, defxmitq = ?4, descr = ?5,"
      " cmdserv = ?6 WHERE id = 1",
      &s);
  if (!st) return s;
  st->Bind(1, a.ccsid).Bind(2, a.maxmsgl).BindText(3, a.deadq).BindText(4, a.defxmitq);
  st->BindText(5, a.descr).Bind(6, a.cmdserv);
  if (st->Step() != SQLITE_DONE) return db_->Error("alter qmgr");
  st->Reset();
  // In the same transaction as the update, so other connections see the new attributes and the new
  // generation together.
  if (!(s = BumpGeneration(db_.get())).ok()) return s;
  return txn.Commit();
}

Status Store::DefineQueue(const QueueDef& def, bool replace) {
  Status s = ValidateQueueDef(def);
  if (!s.ok()) return s;
  Transaction txn(db_.get());
  if (!(s = txn.Begin(true)).ok()) return s;
  QueueRow row;
  if (ReadQueueRow(db_.get(), def.name, &row, &s)) {
    // Tested before `replace`, so replacing cannot turn a queue into another type: defining an
    // alias over a local queue fails either way.
    if (row.def.type != def.type) return WrongType(row, def.type);
    if (!replace) {
      return Status::Error(MQRC_OBJECT_ALREADY_EXISTS, "queue " + def.name + " already exists");
    }
    QueueDef updated = def;
    // A local queue made dynamically stays dynamic when its definition is replaced; the caller's
    // value is ignored. For a model queue the caller's DEFTYPE is kept, as it says what kind of
    // queue to create.
    if (def.type == QueueType::kLocal) updated.deftype = row.def.deftype;
    s = UpdateQueueRow(db_.get(), row.id, updated);
  } else if (s.ok()) {
    QueueDef created = def;
    // A local queue defined by this call is predefined whatever the caller passed.
    if (def.type == QueueType::kLocal) created.deftype = MQQDT_PREDEFINED;
    s = InsertQueueRow(db_.get(), created, 0);
  }
  // Catches a failed lookup as well as a failed update or insert, since a lookup error skips both
  // branches.
  if (!s.ok()) return s;
  return txn.Commit();
}

// The definition replaces the stored attributes as a whole; those meant to stay must be filled in
// by the caller.
Status Store::AlterQueue(const QueueDef& def) {
  Status s = ValidateQueueDef(def);
  if (!s.ok()) return s;
  Transaction txn(db_.get());
  if (!(s = txn.Begin(true)).ok()) return s;
  QueueRow row;
  if (!ReadQueueRow(db_.get(), def.name, &row, &s)) return s.ok() ? Unknown(def.name) : s;
  if (row.def.type != def.type) return WrongType(row, def.type);
  QueueDef updated = def;
  if (def.type == QueueType::kLocal) updated.deftype = row.def.deftype;
  if (!(s = UpdateQueueRow(db_.get(), row.id, updated)).ok()) return s;
  return txn.Commit();
}

Status Store::DeleteQueue(const std::string& name, QueueType type, bool purge) {
  Status s;
  Transaction txn(db_.get());
  if (!(s = txn.Begin(true)).ok()) return s;
  QueueRow row;
  if (!ReadQueueRow(db_.get(), name, &row, &s)) return s.ok() ? Unknown(name) : s;
  if (row.def.type != type) return WrongType(row, type);
  int32_t opens = 0, uncommitted = 0, depth = 0;
  if (!(s = CountOf(db_.get(), row.id, kAllOpens, &opens)).ok()) return s;
  if (!(s = HeldMessageCount(db_.get(), row, &uncommitted)).ok()) return s;
  if (!(s = QueueDepth(db_.get(), row.id, &depth)).ok()) return s;
  // `purge` does not lift this check or the next. It only permits the loss of committed messages:
  // a queue with 5 messages, 2 of them uncommitted, is refused with or without it.
  if (opens > 0) return Status::Error(MQRC_OBJECT_IN_USE, "queue " + name + " is open");
  if (uncommitted > 0) {
    return Status::Error(MQRC_OBJECT_IN_USE, "queue " + name + " has uncommitted messages");
  }
  // Comes after the uncommitted check, so a queue whose messages are held by a unit of work is
  // reported as in use and not as merely not empty.
  if (depth > 0 && !purge) {
    return Status::Error(MQRC_Q_NOT_EMPTY, "queue " + name + " is not empty");
  }
  if (!(s = DeleteQueueAndMessages(db_.get(), row)).ok()) return s;
  return txn.Commit();
}

Status Store::GetQueue(const std::string& name, QueueDef* def) {
  Status s;
  QueueRow row;
  if (!ReadQueueRow(db_.get(), name, &row, &s)) return s.ok() ? Unknown(name) : s;
  *def = row.def;
  return Status::OK();
}

Status Store::ListQueues(std::vector<QueueDef>* defs) {
  defs->clear();
  Status s;
  Statement* st = db_->Prepare("SELECT name FROM queues ORDER BY name", &s);
  if (!st) return s;
  // The names are collected and the statement reset before the rows are read one by one.
  std::vector<std::string> names;
  int rc;
  while ((rc = st->Step()) == SQLITE_ROW) names.push_back(st->Text(0));
  st->Reset();
  if (rc != SQLITE_DONE) return db_->Error("list queues");
  for (const std::string& name : names) {
    QueueRow row;
    // No transaction spans the list, so a queue may be deleted after its name was read. The lookup
    // then returns false with an ok status and the queue is left out. A real failure ends the call
    // with the definitions read so far still in `defs`.
    if (ReadQueueRow(db_.get(), name, &row, &s)) defs->push_back(row.def);
    if (!s.ok()) return s;
  }
  return Status::OK();
}

Status Store::GetQueueStatus(const std::string& name, QueueStatus* status) {
  *status = QueueStatus();
  Status s;
  // One read transaction makes the depth, the open counts and the uncommitted count describe the
  // same moment.
  Transaction txn(db_.get());
  if (!(s = txn.Begin(false)).ok()) return s;
  QueueRow row;
  if (!ReadQueueRow(db_.get(), name, &row, &s)) return s.ok() ? Unknown(name) : s;
  // For alias, remote and model queues the status stays at its initial values, and the call
  // succeeds.
  if (row.def.type != QueueType::kLocal) return Status::OK();
  if (!(s = QueueDepth(db_.get(), row.id, &status->curdepth)).ok()) return s;
  if (!(s = CountOf(db_.get(), row.id, kInputOpens, &status->ipprocs)).ok()) return s;
  if (!(s = CountOf(db_.get(), row.id, kOutputOpens, &status->opprocs)).ok()) return s;
  if (!(s = HeldMessageCount(db_.get(), row, &status->uncommitted)).ok()) return s;
  return txn.Commit();
}

Status Store::ClearQueue(const std::string& name) {
  Status s;
  Transaction txn(db_.get());
  if (!(s = txn.Begin(true)).ok()) return s;
  QueueRow row;
  if (!ReadQueueRow(db_.get(), name, &row, &s)) return s.ok() ? Unknown(name) : s;
  if (row.def.type != QueueType::kLocal) return WrongType(row, QueueType::kLocal);
  int32_t input = 0, uncommitted = 0;
  // Only opens for input stand in the way; programs that have the queue open just for output do
  // not, unlike in DeleteQueue.
  if (!(s = CountOf(db_.get(), row.id, kInputOpens, &input)).ok()) return s;
  if (!(s = HeldMessageCount(db_.get(), row, &uncommitted)).ok()) return s;
  if (input > 0) return Status::Error(MQRC_OBJECT_IN_USE, "queue " + name + " is open for input");
  if (uncommitted > 0) {
    return Status::Error(MQRC_OBJECT_IN_USE, "queue " + name + " has uncommitted messages");
  }
  if (!(s = ClearMessages(db_.get(), row)).ok()) return s;
  return txn.Commit();
}

Status Store::PutMessage(const std::string& queue, MQMD* md, std::string_view data,
                         int32_t pmo_options) {
  QmgrAttrs qmgr;
  Status s = GetQmgr(&qmgr);
  if (!s.ok()) return s;
  // A message whose persistence comes from the queue may be persistent: commit it durably.
  if (!(s = db_->SetSynchronousFull(md->Persistence != MQPER_NOT_PERSISTENT)).ok()) return s;
  // Begun after the durability setting, because SQLite does not change its synchronous level
  // inside a transaction.
  Transaction txn(db_.get());
  if (!(s = txn.Begin(true)).ok()) return s;
  Resolution res;
  if (!(s = ResolveQueue(db_.get(), qmgr, queue, "", &res)).ok()) return s;
  // A model queue is only a template for dynamic queues and holds no messages.
  if (res.object.def.type == QueueType::kModel) {
    return Status::Error(MQRC_OBJECT_TYPE_ERROR, "cannot put to model queue " + queue);
  }
  PutOutcome outcome;
  PutOptions options;
  options.pmo_options = pmo_options;
  // A version below 2 is passed on as 1, so a descriptor with Version 0 counts as version 1.
  s = PutResolved(db_.get(), qmgr, res, md, md->Version >= MQMD_VERSION_2 ? md->Version : 1, data,
                  options, &outcome);
  // Commits only after a successful put, and a commit failure becomes the result of the call.
  if (s.ok()) s = txn.Commit();
  return s;
}

}  // namespace kqm
