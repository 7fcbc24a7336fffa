// Queue rows: validation, insert, update and reads.
#include "kqm/store/queue_rows.h"

#include "kqm/store/data_root.h"
#include "kqm/store/database.h"
#include "kqm/store/message_keys.h"

namespace kqm {
namespace {

// Checks queue definitions and carries them between QueueDef and the queues table. Both writers
// first move the generation counter on; an insert then picks a message slot and writes the row.
// Both reads append a WHERE clause to this column list and hand the result to ReadOne, which
// copies it through ReadColumns. Nothing here begins or commits a transaction, so the caller's
// must span the existence check, the counter and the row.
const char kSelectColumns[] =
    "SELECT id, name, type, descr, maxdepth, maxmsgl, defpsist, defprty, get_enabled, put_enabled,"
    " usage, deftype, target, rname, rqmname, xmitq, owner, trigctl, trigtype, trigdpth, trigmpri,"
    " trigdata, initq, process, propctl, slot FROM queues ";

// The statement must be standing on a row. The numbers are positions in kSelectColumns counted
// from 0, so a column added in the middle of that list shifts those after it.
void ReadColumns(const Statement& st, QueueRow* row) {
  row->id = st.Int(0);
  QueueDef& d = row->def;
  d.name = st.Text(1);
  d.type = static_cast<QueueType>(st.Int(2));
  d.descr = st.Text(3);
  d.maxdepth = static_cast<int32_t>(st.Int(4));
  d.maxmsgl = static_cast<int32_t>(st.Int(5));
  d.defpsist = static_cast<int32_t>(st.Int(6));
  d.defprty = static_cast<int32_t>(st.Int(7));
  d.get_enabled = st.Int(8) != 0;
  d.put_enabled = st.Int(9) != 0;
  d.usage = static_cast<int32_t>(st.Int(10));
  d.deftype = static_cast<int32_t>(st.Int(11));
  d.target = st.Text(12);
  d.rname = st.Text(13);
  d.rqmname = st.Text(14);
  d.xmitq = st.Text(15);
  // NULL and 0 both mean that no connection owns the queue; InsertQueueRow writes 0 back as NULL.
  row->owner = st.IsNull(16) ? 0 : st.Int(16);
  d.trigger = st.Int(17) != 0;
  d.trigtype = static_cast<int32_t>(st.Int(18));
  d.trigdpth = static_cast<int32_t>(st.Int(19));
  d.trigmpri = static_cast<int32_t>(st.Int(20));
  d.trigdata = st.Text(21);
  d.initq = st.Text(22);
  d.process = st.Text(23);
  d.propctl = static_cast<int32_t>(st.Int(24));
  row->slot = st.Int(25);
}

// Binds the trigger attributes of `d` to parameters `first` ... `first` + 6, PROPCTL to `first` + 7.
void BindTriggerAttributes(Statement* st, int first, const QueueDef& d) {
  // The insert passes 17 and fills 17 to 24, the update passes 15 and fills 15 to 22. Both
  // statements must therefore list trigctl to propctl in this order without a gap.
  st->Bind(first, d.trigger).Bind(first + 1, d.trigtype).Bind(first + 2, d.trigdpth);
  st->Bind(first + 3, d.trigmpri).BindText(first + 4, d.trigdata).BindText(first + 5, d.initq);
  st->BindText(first + 6, d.process).Bind(first + 7, d.propctl);
}

Status Bad(const std::string& text) { return Status::Error(MQRC_OPTIONS_ERROR, text); }

// An empty string means that the attribute is not set, so it passes without the name check.
bool OptionalName(const std::string& name) { return name.empty() || IsValidObjectName(name); }

// The lowest slot no queue has (kqm/store/message_keys.h); the queue manager holds at most
// kMaxSlot queues at a time.
Status FreeSlot(Database* db, int64_t* slot) {
  Status s;
  Statement* st = db->Prepare("SELECT slot FROM queues ORDER BY slot", &s);
  if (!st) return s;
  *slot = 1;
  int rc;
  // Slots arrive in ascending order and *slot is the candidate. With 1, 2 and 4 taken it moves
  // from 1 to 2 to 3, then the row with 4 ends the loop and 3 is the answer. A row still at the
  // column default 0 lies below the candidate and is passed over.
  while ((rc = st->Step()) == SQLITE_ROW && st->Int(0) <= *slot) {
    if (st->Int(0) == *slot) ++*slot;
  }
  st->Reset();
  // A row here means that the loop stopped at a gap, and done means that it ran past the last
  // queue; other codes are read failures.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db->Error("queue slots");
  // When slots 1 to kMaxSlot are all taken, the candidate has moved on to kMaxSlot + 1.
  if (*slot > kMaxSlot) {
    return db->Record(Status::Error(MQRC_RESOURCE_PROBLEM, "the queue manager holds " +
                                                               std::to_string(kMaxSlot) +
                                                               " queues, as many as it can"));
  }
  return Status::OK();
}

// Returns false both for no row and for a failure. Only a failure writes *status, so callers pass
// in an ok status and test it after a false.
bool ReadOne(Statement* st, QueueRow* row, Database* db, Status* status) {
  int rc = st->Step();
  if (rc == SQLITE_ROW) {
    // The columns are copied out before the reset, because SQLite's column values do not outlive
    // it.
    ReadColumns(*st, row);
    st->Reset();
    return true;
  }
  if (rc != SQLITE_DONE) *status = db->Error("read queue");
  st->Reset();
  return false;
}

}  // namespace

const char* QueueTypeKeyword(QueueType type) {
  switch (type) {
    case QueueType::kLocal:
      return "QLOCAL";
    case QueueType::kModel:
      return "QMODEL";
    case QueueType::kAlias:
      return "QALIAS";
    case QueueType::kRemote:
      return "QREMOTE";
  }
  // Reached only by a number outside the enumeration, which ReadColumns can produce since it casts
  // the stored type unchecked.
  return "QUEUE";
}

QueueDef QueueDef::Defaults(const std::string& name, QueueType type) {
  QueueDef def;
  def.name = name;
  def.type = type;
  // ValidateQueueDef accepts only the two dynamic types for a model queue, so the default has to
  // be one of them.
  if (type == QueueType::kModel) def.deftype = MQQDT_TEMPORARY_DYNAMIC;
  return def;
}

// The first failing check decides the text, so a definition with several bad attributes reports
// one. Names of other objects are checked for form only; whether a target or an initiation queue
// exists is not looked up.
Status ValidateQueueDef(const QueueDef& def) {
  if (!IsValidObjectName(def.name)) return Bad("invalid queue name '" + def.name + "'");
  switch (def.type) {
    case QueueType::kLocal:
    case QueueType::kModel:
    case QueueType::kAlias:
    case QueueType::kRemote:
      break;
    default:
      return Bad("invalid queue type");
  }
  // size() counts bytes, so text with multibyte characters reaches the limit with fewer than 64 of
  // them.
  if (def.descr.size() > 64) return Bad("DESCR longer than 64 characters");
  if (def.maxdepth < 0 || def.maxdepth > kMaxQueueDepthLimit) return Bad("MAXDEPTH out of range");
  if (def.maxmsgl < 0 || def.maxmsgl > kMaxMsgLengthLimit) return Bad("MAXMSGL out of range");
  // MQPER_PERSISTENCE_AS_Q_DEF is refused too: this value is the queue default that it would refer
  // to.
  if (def.defpsist != MQPER_NOT_PERSISTENT && def.defpsist != MQPER_PERSISTENT) {
    return Bad("DEFPSIST must be NO or YES");
  }
  if (def.defprty < 0 || def.defprty > MQPRI_MAX) return Bad("DEFPRTY out of range (0-9)");
  if (def.usage != MQUS_NORMAL && def.usage != MQUS_TRANSMISSION) return Bad("USAGE out of range");
  // Narrower than the next check, which lets the other queue types be predefined as well.
  if (def.type == QueueType::kModel && def.deftype != MQQDT_TEMPORARY_DYNAMIC &&
      def.deftype != MQQDT_PERMANENT_DYNAMIC) {
    return Bad("DEFTYPE of a model queue must be TEMPDYN or PERMDYN");
  }
  if (def.deftype != MQQDT_PREDEFINED && def.deftype != MQQDT_TEMPORARY_DYNAMIC &&
      def.deftype != MQQDT_PERMANENT_DYNAMIC) {
    return Bad("DEFTYPE out of range");
  }
  if (!OptionalName(def.target)) return Bad("invalid TARGET '" + def.target + "'");
  if (!OptionalName(def.rname)) return Bad("invalid RNAME '" + def.rname + "'");
  if (!OptionalName(def.rqmname)) return Bad("invalid RQMNAME '" + def.rqmname + "'");
  if (!OptionalName(def.xmitq)) return Bad("invalid XMITQ '" + def.xmitq + "'");
  // A range test is enough because the MQTT constants run from 0 to 3 without a gap; the MQPROP
  // values tested below are likewise consecutive.
  if (def.trigtype < MQTT_NONE || def.trigtype > MQTT_DEPTH) return Bad("TRIGTYPE out of range");
  if (def.trigdpth < 1 || def.trigdpth > kMaxQueueDepthLimit) {
    return Bad("TRIGDPTH out of range (1-999999999)");
  }
  if (def.trigmpri < 0 || def.trigmpri > MQPRI_MAX) return Bad("TRIGMPRI out of range (0-9)");
  if (def.trigdata.size() > MQ_TRIGGER_DATA_LENGTH) return Bad("TRIGDATA longer than 64 characters");
  if (!OptionalName(def.initq)) return Bad("invalid INITQ '" + def.initq + "'");
  if (!OptionalName(def.process)) return Bad("invalid PROCESS '" + def.process + "'");
  if (def.propctl < MQPROP_COMPATIBILITY || def.propctl > MQPROP_V6COMPAT) {
    return Bad("PROPCTL out of range");
  }
  return Status::OK();
}

Status ReadGeneration(Database* db, int64_t* generation) {
  return db->QueryInt("SELECT value FROM generation WHERE id = ?1", 1, generation);
}

// The addition happens inside the UPDATE, so there is no separate read whose value could be out of
// date by the time of the write.
Status BumpGeneration(Database* db) {
  Status s;
  Statement* st = db->Prepare("UPDATE generation SET value = value + 1 WHERE id = 1", &s);
  if (!st) return s;
  int rc = st->Step();
  st->Reset();
  if (rc != SQLITE_DONE) return db->Error("generation");
  return Status::OK();
}

// Choosing the slot and using it must happen in one write transaction; otherwise two processes
// could pick the same free slot, and the unique index on slot would refuse the second. After a
// failure the caller must not commit, as the generation may have moved already.
Status InsertQueueRow(Database* db, const QueueDef& d, int64_t owner, int64_t* id) {
  Status s = BumpGeneration(db);
  if (!s.ok()) return s;
  int64_t slot = 0;
  if (!(s = FreeSlot(db, &slot)).ok()) return s;
  // A reused slot takes over the message counter that the queues_slot_kept trigger saved when its
  // former queue was deleted. If that queue stopped at next_msg 41, the new one starts at 41 and
  // not at 1, so it does not hand out the old message keys again. A slot without a saved counter
  // starts at 1.
  Statement* st = db->Prepare(
      "INSERT INTO queues(name, type, descr, maxdepth, maxmsgl, defpsist, defprty, get_enabled,"
      " put_enabled, usage, deftype, target, rname, rqmname, xmitq, owner, trigctl, trigtype,"
      " trigdpth, trigmpri, trigdata, initq, process, propctl, slot, next_msg)"
      " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18,"
      " ?19, ?20, ?21, ?22, ?23, ?24, ?25,"
      " coalesce((SELECT next_msg FROM slots WHERE slot = ?25), 1))",
      &s);
  if (!st) return s;
  // Parameter 25 appears twice in the statement, as the slot column and in the counter lookup.
  st->Bind(25, slot);
  st->BindText(1, d.name).Bind(2, static_cast<int32_t>(d.type)).BindText(3, d.descr);
  st->Bind(4, d.maxdepth).Bind(5, d.maxmsgl).Bind(6, d.defpsist).Bind(7, d.defprty);
  st->Bind(8, d.get_enabled).Bind(9, d.put_enabled).Bind(10, d.usage).Bind(11, d.deftype);
  st->BindText(12, d.target).BindText(13, d.rname).BindText(14, d.rqmname).BindText(15, d.xmitq);
  if (owner) {
    st->Bind(16, owner);
  } else {
    st->BindNull(16);
  }
  BindTriggerAttributes(st, 17, d);
  if (st->Step() != SQLITE_DONE) return db->Error("insert queue");
  // The id column is an INTEGER PRIMARY KEY, which in SQLite is the rowid itself.
  if (id) *id = sqlite3_last_insert_rowid(db->raw());
  st->Reset();
  return Status::OK();
}

// Slot, message counter, depth and owner are left alone, so messages already on the queue keep
// valid keys. An id without a row still ends in success, since an UPDATE that matches nothing is
// no error; callers read the row first.
Status UpdateQueueRow(Database* db, int64_t id, const QueueDef& d) {
  Status s = BumpGeneration(db);
  if (!s.ok()) return s;
  Statement* st = db->Prepare(
      "UPDATE queues SET descr = ?2, maxdepth = ?3, maxmsgl = ?4, defpsist = ?5, defprty = ?6,"
      " get_enabled = ?7, put_enabled = ?8, usage = ?9, deftype = ?10, target = ?11, rname = ?12,"
      " rqmname = ?13, xmitq = ?14, trigctl = ?15, trigtype = ?16, trigdpth = ?17, trigmpri = ?18,"
      " trigdata = ?19, initq = ?20, process = ?21, propctl = ?22 WHERE id = ?1",
      &s);
  if (!st) return s;
  st->Bind(1, id).BindText(2, d.descr).Bind(3, d.maxdepth).Bind(4, d.maxmsgl);
  st->Bind(5, d.defpsist).Bind(6, d.defprty).Bind(7, d.get_enabled).Bind(8, d.put_enabled);
  st->Bind(9, d.usage).Bind(10, d.deftype).BindText(11, d.target).BindText(12, d.rname);
  st->BindText(13, d.rqmname).BindText(14, d.xmitq);
  BindTriggerAttributes(st, 15, d);
  if (st->Step() != SQLITE_DONE) return db->Error("update queue");
  st->Reset();
  return Status::OK();
}

bool ReadQueueRow(Database* db, const std::string& name, QueueRow* row, Status* status) {
  static const std::string sql = std::string(kSelectColumns) + "WHERE name = ?1";
  Statement* st = db->Prepare(sql.c_str(), status);
  if (!st) return false;
  st->BindText(1, name);
  return ReadOne(st, row, db, status);
}

// The ids are AUTOINCREMENT, so the id of a deleted queue finds nothing instead of a newer queue.
bool ReadQueueRowById(Database* db, int64_t id, QueueRow* row, Status* status) {
  static const std::string sql = std::string(kSelectColumns) + "WHERE id = ?1";
  Statement* st = db->Prepare(sql.c_str(), status);
  if (!st) return false;
  st->Bind(1, id);
  return ReadOne(st, row, db, status);
}

}  // namespace kqm
