// Trigger conditions and trigger messages (tested by trigger_test.cc).
#include "kqm/trigger/trigger_events.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kqm/reports/delivery.h"
#include "kqm/store/database.h"
#include "kqm/store/messages.h"
#include "kqm/store/store.h"
#include "kqm/trigger/process_def.h"
#include "kqm/trigger/trigger_message.h"

namespace kqm {
namespace {

// Set while a trigger message is being put, so that its arrival on the initiation queue is not
// itself taken for a trigger event (an initiation queue served by itself would never end).
thread_local bool putting_trigger_message = false;

// The most qualifying messages that decide whether `d`'s trigger type makes an event: FIRST tells
// one from more, DEPTH counts up to TRIGDPTH, EVERY needs one. Counting stops there, so a put to a
// deep queue does not count every message.
int64_t QualifyingThatDecide(const QueueDef& d) {
  switch (d.trigtype) {
    case MQTT_FIRST: return 2;
    case MQTT_DEPTH: return std::max<int64_t>(d.trigdpth, 1);
    default: return 1;
  }
}

// Messages on `queue` of priority `d.trigmpri` or more, committed or not, up to what decides.
Status CountQualifying(Database* db, const QueueRow& queue, int64_t* n) {
  return CountMessagesAtLeast(db, queue, queue.def.trigmpri, QualifyingThatDecide(queue.def), n);
}

Status CountInputOpens(Database* db, int64_t queue, int64_t* n) {
  return db->QueryInt("SELECT count(*) FROM opens WHERE queue = ?1 AND input > 0", queue, n);
}

// Whether `queue`'s definition allows trigger events at all.
bool TriggerEnabled(const QueueDef& d) {
  return d.type == QueueType::kLocal && d.trigger && d.trigtype != MQTT_NONE;
}

// Puts the trigger message for `queue` when its process and initiation queue are ready. The
// record in the error log says why a trigger event made no trigger message.
Status MakeTriggerMessage(Database* db, const QmgrAttrs& qmgr, const QueueRow& queue,
                          int64_t uow) {
  const QueueDef& d = queue.def;
  Status s;
  ProcessDef process;
  if (d.process.empty() || !ReadProcess(db, d.process, &process, &s)) {
    if (!s.ok()) return s;
    db->Record(Status::Error(MQRC_UNKNOWN_OBJECT_NAME, "no trigger message for queue " + d.name +
                                                           ": process '" + d.process +
                                                           "' does not exist"));
    return Status::OK();
  }
  QueueRow initq;
  if (d.initq.empty() || !ReadQueueRow(db, d.initq, &initq, &s) ||
      initq.def.type != QueueType::kLocal) {
    if (!s.ok()) return s;
    db->Record(Status::Error(MQRC_UNKNOWN_OBJECT_NAME, "no trigger message for queue " + d.name +
                                                           ": initiation queue '" + d.initq +
                                                           "' is not a local queue"));
    return Status::OK();
  }
  int64_t monitors = 0;
  if (!(s = CountInputOpens(db, initq.id, &monitors)).ok()) return s;
  if (monitors == 0 || !initq.def.get_enabled) return Status::OK();  // no trigger monitor serves it

  MQTM tm = BuildTriggerMessage(d, process);
  MQMD md = TriggerMessageDescriptor(qmgr.name);
  std::string_view data(reinterpret_cast<const char*>(&tm), sizeof tm);
  Delivered where = Delivered::kDiscarded;
  int64_t seq = 0;
  putting_trigger_message = true;
  s = DeliverGenerated(db, qmgr, initq.def.name, "", &md, data, uow, &where, &seq);
  putting_trigger_message = false;
  if (!s.ok()) return s;
  if (where == Delivered::kQueue && uow) {
    // Held until the unit of work ends, then available whatever its outcome.
    if (!(s = HoldAsTriggerMessage(db, seq)).ok()) return s;
  }
  if (d.trigtype == MQTT_DEPTH) {
    QueueDef off = d;
    off.trigger = false;  // armed again by ALTER QLOCAL TRIGGER or MQSET
    if (!(s = UpdateQueueRow(db, queue.id, off)).ok()) return s;
  }
  return Status::OK();
}

// Whether `qualifying` messages of at least TRIGMPRI make an event for `queue`, counting the
// handles open for input where the trigger type needs the queue idle.
Status EventNow(Database* db, const QueueRow& queue, int64_t qualifying, bool after_put,
                bool* event) {
  const QueueDef& d = queue.def;
  *event = false;
  switch (d.trigtype) {
    case MQTT_FIRST: *event = after_put ? qualifying == 1 : qualifying >= 1; break;
    case MQTT_EVERY: *event = qualifying >= 1; break;
    case MQTT_DEPTH: *event = qualifying >= d.trigdpth; break;
    default: return Status::OK();
  }
  if (!*event || d.trigtype == MQTT_EVERY) return Status::OK();
  int64_t readers = 0;
  Status s = CountInputOpens(db, queue.id, &readers);
  *event = readers == 0;
  return s;
}

}  // namespace

Status OnTriggerablePut(Database* db, const QmgrAttrs& qmgr, const QueueRow& queue,
                        int32_t priority, int64_t uow) {
  const QueueDef& d = queue.def;
  if (putting_trigger_message || !TriggerEnabled(d) || priority < d.trigmpri) return Status::OK();
  // The message just put qualifies, which is all that EVERY needs to know.
  int64_t qualifying = 1;
  Status s;
  if (d.trigtype != MQTT_EVERY && !(s = CountQualifying(db, queue, &qualifying)).ok()) return s;
  bool event = false;
  if (!(s = EventNow(db, queue, qualifying, true, &event)).ok() || !event) return s;
  return MakeTriggerMessage(db, qmgr, queue, uow);
}

Status CheckStandingTrigger(Database* db, const QmgrAttrs& qmgr, const QueueRow& queue) {
  if (!TriggerEnabled(queue.def) || queue.def.trigtype == MQTT_EVERY) return Status::OK();
  int64_t qualifying = 0;
  Status s = CountQualifying(db, queue, &qualifying);
  if (!s.ok()) return s;
  bool event = false;
  if (!(s = EventNow(db, queue, qualifying, false, &event)).ok() || !event) return s;
  return MakeTriggerMessage(db, qmgr, queue, 0);
}

Status CheckStandingTrigger(Store* store, const std::string& name) {
  Database* db = store->db();
  QmgrAttrs qmgr;
  Status s = store->GetQmgr(&qmgr);
  if (!s.ok()) return s;
  Transaction txn(db);
  if (!(s = txn.Begin(true)).ok()) return s;
  QueueRow queue;
  if (!ReadQueueRow(db, name, &queue, &s)) return s;
  if (!(s = CheckStandingTrigger(db, qmgr, queue)).ok()) return s;
  return txn.Commit();
}

Status OnInitiationQueueOpened(Database* db, const QmgrAttrs& qmgr, const QueueRow& initq) {
  Status s;
  Statement* st = db->Prepare(
      "SELECT name FROM queues WHERE initq = ?1 AND trigctl = 1 AND depth > 0 AND type = ?2", &s);
  if (!st) return s;
  st->BindText(1, initq.def.name).Bind(2, static_cast<int32_t>(QueueType::kLocal));
  std::vector<std::string> names;
  int rc;
  while ((rc = st->Step()) == SQLITE_ROW) names.push_back(st->Text(0));
  st->Reset();
  if (rc != SQLITE_DONE) return db->Error("triggered queues");
  for (const std::string& name : names) {
    QueueRow queue;
    if (!ReadQueueRow(db, name, &queue, &s)) {
      if (!s.ok()) return s;
      continue;
    }
    if (!(s = CheckStandingTrigger(db, qmgr, queue)).ok()) return s;
  }
  return Status::OK();
}

}  // namespace kqm
