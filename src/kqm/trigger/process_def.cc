// Process definitions in the store (tested by process_def_test.cc).
#include "kqm/trigger/process_def.h"

#include "kqm/store/data_root.h"
#include "kqm/store/database.h"
#include "kqm/store/store.h"

namespace kqm {
namespace {

// Checks process definitions and keeps them as rows of the processes table. Define and alter share
// one path: validate, open a transaction, look the name up, write the whole row, commit. Delete
// runs in a transaction of its own, while get and list only read. Failures come back as a Status
// carrying an MQRC reason, and a missing process is told apart from a database error.
Status Bad(const std::string& text) { return Status::Error(MQRC_OPTIONS_ERROR, text); }

Status Unknown(const std::string& name) {
  return Status::Error(MQRC_UNKNOWN_OBJECT_NAME, "process " + name + " does not exist");
}

// ReadColumns takes the columns by position, so this order and its indexes 0 to 5 must change
// together. The trailing blank lets callers append WHERE or ORDER BY.
constexpr const char* kSelect =
    "SELECT name, descr, appltype, applicid, envrdata, userdata FROM processes ";

void ReadColumns(const Statement& st, ProcessDef* def) {
  def->name = st.Text(0);
  def->descr = st.Text(1);
  def->appltype = static_cast<int32_t>(st.Int(2));
  def->applicid = st.Text(3);
  def->envrdata = st.Text(4);
  def->userdata = st.Text(5);
}

// Writes all six columns and merges nothing with the old row, so the caller of an alter must
// supply the complete definition.
Status Write(Database* db, const ProcessDef& d) {
  Status s;
  Statement* st = db->Prepare(
      "INSERT OR REPLACE INTO processes(name, descr, appltype, applicid, envrdata, userdata)"
      " VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
      &s);
  if (!st) return s;
  st->BindText(1, d.name).BindText(2, d.descr).Bind(3, d.appltype).BindText(4, d.applicid);
  st->BindText(5, d.envrdata).BindText(6, d.userdata);
  int rc = st->Step();
  st->Reset();
  if (rc != SQLITE_DONE) return db->Error("write process");
  return Status::OK();
}

// Writes `def` in one transaction: `must_exist` for ALTER, `may_exist` for DEFINE REPLACE.
Status Store1(Store* store, const ProcessDef& def, bool must_exist, bool may_exist) {
  Status s = ValidateProcessDef(def);
  if (!s.ok()) return s;
  Database* db = store->db();
  Transaction txn(db);
  // The lookup and the write share this transaction, so the existence check still holds when the
  // row is written.
  if (!(s = txn.Begin(true)).ok()) return s;
  ProcessDef existing;
  bool found = ReadProcess(db, def.name, &existing, &s);
  // ReadProcess returns false for an absent row and for an error alike; without this check, an
  // error would pass for "not found" and a define would go on to write.
  if (!s.ok()) return s;
  if (must_exist && !found) return Unknown(def.name);
  // A plain define passes false for both flags and stops here on an existing name; replace and
  // alter set `may_exist` and overwrite.
  if (found && !may_exist) {
    return Status::Error(MQRC_OBJECT_ALREADY_EXISTS, "process " + def.name + " already exists");
  }
  if (!(s = Write(db, def)).ok()) return s;
  return txn.Commit();
}

}  // namespace

// Lengths are counted in bytes and the limits are inclusive: a DESCR of 64 passes, one of 65 is
// refused. The first broken rule decides the text.
Status ValidateProcessDef(const ProcessDef& def) {
  if (!IsValidObjectName(def.name)) return Bad("invalid process name '" + def.name + "'");
  if (def.descr.size() > 64) return Bad("DESCR longer than 64 characters");
  if (def.applicid.size() > MQ_PROCESS_APPL_ID_LENGTH) {
    return Bad("APPLICID longer than 256 characters");
  }
  if (def.envrdata.size() > MQ_PROCESS_ENV_DATA_LENGTH) {
    return Bad("ENVRDATA longer than 128 characters");
  }
  if (def.userdata.size() > MQ_PROCESS_USER_DATA_LENGTH) {
    return Bad("USERDATA longer than 128 characters");
  }
  if (def.appltype < 0 || def.appltype > 999999999) return Bad("APPLTYPE out of range");
  return Status::OK();
}

Status DefineProcess(Store* store, const ProcessDef& def, bool replace) {
  return Store1(store, def, false, replace);
}

Status AlterProcess(Store* store, const ProcessDef& def) { return Store1(store, def, true, true); }

Status DeleteProcess(Store* store, const std::string& name) {
  Database* db = store->db();
  Transaction txn(db);
  Status s = txn.Begin(true);
  if (!s.ok()) return s;
  Statement* st = db->Prepare("DELETE FROM processes WHERE name = ?1", &s);
  if (!st) return s;
  st->BindText(1, name);
  int rc = st->Step();
  st->Reset();
  if (rc != SQLITE_DONE) return db->Error("delete process");
  // SQLite counts the rows of the latest completed change on this connection, so this must be read
  // before another statement changes data.
  if (sqlite3_changes(db->raw()) == 0) return Unknown(name);
  return txn.Commit();
}

Status GetProcess(Store* store, const std::string& name, ProcessDef* def) {
  Status s;
  // An OK status with a false result means that the row is absent.
  if (!ReadProcess(store->db(), name, def, &s)) return s.ok() ? Unknown(name) : s;
  return Status::OK();
}

Status ListProcesses(Store* store, std::vector<ProcessDef>* defs) {
  defs->clear();
  Status s;
  static const std::string sql = std::string(kSelect) + "ORDER BY name";
  Statement* st = store->db()->Prepare(sql.c_str(), &s);
  if (!st) return s;
  int rc;
  // The loop ends on any code but SQLITE_ROW, and only SQLITE_DONE means the list is complete;
  // after an error, `defs` keeps the rows read so far.
  while ((rc = st->Step()) == SQLITE_ROW) {
    defs->emplace_back();
    ReadColumns(*st, &defs->back());
  }
  st->Reset();
  if (rc != SQLITE_DONE) return store->db()->Error("list processes");
  return Status::OK();
}

// `def` is written only when the row exists.
bool ReadProcess(Database* db, const std::string& name, ProcessDef* def, Status* status) {
  static const std::string sql = std::string(kSelect) + "WHERE name = ?1";
  Statement* st = db->Prepare(sql.c_str(), status);
  if (!st) return false;
  st->BindText(1, name);
  int rc = st->Step();
  bool found = rc == SQLITE_ROW;
  // The columns must be copied before Reset, which gives up the current row.
  if (found) ReadColumns(*st, def);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) *status = db->Error("read process");
  st->Reset();
  return found;
}

}  // namespace kqm
